// The page's program holds its one driver: the one allowed place.
app::WebDriver& pageDriver() {
  static const std::unique_ptr<app::WebDriver> driver = app::newWebDriver();
  return *driver;
}
