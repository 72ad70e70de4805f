#pragma once
// The home of pi: the one place it may be written out.
inline constexpr double kPi = 3.14159265358979323846;
