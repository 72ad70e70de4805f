// A show kept process-wide outside the drivers.
namespace {
static show::Show* lastShow = nullptr;
}
