#pragma once
// The double nearest to pi, for every angle the show and its tools compute.
inline constexpr double kPi = 3.14159265358979323846;
