#pragma once
// The record itself: defined here, made only by drivers.
namespace show {
struct Show {
  int frames = 0;
};
Show& current();  // a function returning a show is no variable
}  // namespace show
