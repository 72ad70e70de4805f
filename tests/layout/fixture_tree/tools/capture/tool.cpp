// A tool makes its own show and reaches for an accessor: both faults.
void capture() {
  auto made = std::make_unique<show::Show>();
  app::show().frames = 1;
}
