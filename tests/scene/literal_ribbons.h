#pragma once
// A plain, step-by-step implementation of the curve and ribbon rules, kept
// apart from the engine's optimised one: it evaluates every chord's two ends
// separately, searches the arc-length table from its start for every new
// point and allocates freely. Tests compare the engine against it bit for
// bit; the benchmark measures both.
//
// It works on the engine's Spline and RibbonPair records (fields only) so
// that results can be compared directly. It covers the inputs the engine
// promises to handle identically: finite points, an open spline of at least
// one point, a closed one of at least three, closed parameters >= -10,000
// periods, n >= 0, samplesPerSegment >= 0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "geometry/ribbon_pair.h"
#include "geometry/spline.h"
#include "geometry/vector.h"

namespace literal {

inline void evaluate(const Spline& s, float t, Vector& out) {
  const int count = s.count;
  int g;
  double l;
  int i0, i1, i2, i3;
  if (!s.closed) {
    if (t > count) {
      out = s.points[count - 1];
      return;
    }
    if (t < 0) {
      out = s.points[0];
      return;
    }
    const int i = static_cast<int>(t);
    l = t - i;
    g = std::min(i, count - 1);
    i0 = std::max(g - 1, 0);
    i1 = g;
    i2 = std::min(g + 1, count - 1);
    i3 = std::min(g + 2, count - 1);
  } else {
    if (2 < t && t < count - 2) {
      const int i = static_cast<int>(t);
      l = t - i;
      g = i;
    } else {
      const double shifted = t + 10000.0 * count;
      const long long i = static_cast<long long>(shifted);
      l = static_cast<double>(static_cast<float>(shifted)) - static_cast<double>(i);
      g = static_cast<int>(i % count);
    }
    i0 = ((g - 1) % count + count) % count;
    i1 = g % count;
    i2 = (g + 1) % count;
    i3 = (g + 2) % count;
  }
  const Vector& P0 = s.points[i0];
  const Vector& P1 = s.points[i1];
  const Vector& P2 = s.points[i2];
  const Vector& P3 = s.points[i3];
  auto axis = [l](double p0, double p1, double p2, double p3) {
    const double m1 = (p2 - p0) / 2.0;
    const double m2 = (p3 - p1) / 2.0;
    const double a2 = 3.0 * (p2 - p1) - 2.0 * m1 - m2;
    const double a3 = 2.0 * (p1 - p2) + m1 + m2;
    return p1 + m1 * l + a2 * (l * l) + a3 * (l * l * l);
  };
  out.x = axis(P0.x, P1.x, P2.x, P3.x);
  out.y = axis(P0.y, P1.y, P2.y, P3.y);
  out.z = axis(P0.z, P1.z, P2.z, P3.z);
}

inline void resample(Spline& s, int n, int k) {
  if (s.count < 2 || k == 0) return;
  const int M = s.count * k;
  std::vector<float> L(M + 1);
  L[0] = 0.0f;
  for (int j = 0; j < M; ++j) {
    Vector a, b;
    evaluate(s, static_cast<float>(j) / static_cast<float>(k), a);
    evaluate(s, static_cast<float>(j + 1) / static_cast<float>(k), b);
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    L[j + 1] = static_cast<float>(L[j] + std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  const double S = L[M];
  std::vector<Vector> fresh;
  for (int r = 0; r < n; ++r) {
    const double f = S * r / n;
    int j = 0;
    while (!(L[j] <= f && f <= L[j + 1])) ++j;
    double d = static_cast<double>(L[j + 1]) - L[j];
    if (!(d > 0.001)) d = 0.001;
    Vector p;
    evaluate(s, static_cast<float>(((f - L[j]) / d + j) / k), p);
    fresh.push_back(p);
  }
  s.points = fresh;
  s.count = n;
}

struct Sample {
  Vector P, side;
  double u, w;
};

inline Sample sample(const Spline& centre, int i) {
  Sample s;
  s.u = std::clamp(i * 0.01, 0.0, 1.0);
  const int N = centre.count;
  Vector Q;
  evaluate(centre, static_cast<float>(N * s.u), s.P);
  evaluate(centre, static_cast<float>(N * s.u + 0.01), Q);
  Vector dir = Vector::subtract(Q, s.P);
  dir.normalize();
  s.side = Vector::cross(dir, Vector(0, 0, 1));
  s.side.normalize();
  s.w = std::sin(M_PI * s.u) * std::sin(M_PI * s.u);
  return s;
}

inline void buildAroundCentre(RibbonPair& pair, Spline& centre, double amplitudeA, double frequencyA,
                              double amplitudeB, double frequencyB) {
  centre.closed = false;
  pair.first = Spline();
  pair.second = Spline();
  pair.first.closed = pair.second.closed = false;
  for (int i = 0; i < 100; ++i) {
    const Sample s = sample(centre, i);
    const double widthA = s.w * ((std::sin(s.u * frequencyA) + 1) * amplitudeA + 1);
    const double widthB = -s.w * ((std::sin(s.u * frequencyB) + 1) * amplitudeB + 1);
    pair.first.addPoint(Vector::add(s.P, Vector::scale(s.side, widthA)));
    pair.second.addPoint(Vector::add(s.P, Vector::scale(s.side, widthB)));
  }
  resample(pair.first, 200, 2);
  resample(pair.second, 200, 2);
}

inline void buildAlongPath(RibbonPair& pair, Spline& centre, const std::vector<Vector>& path, int firstIndex,
                           int lastIndex, double amplitude, double frequency) {
  centre.closed = false;
  pair.first = Spline();
  pair.second = Spline();
  pair.first.closed = pair.second.closed = false;
  for (int i = 0; i < 200; ++i) {
    pair.first.addPoint(path[static_cast<int>(i * 0.005 * (lastIndex - firstIndex) + firstIndex)]);
  }
  resample(pair.first, 200, 4);
  for (int i = 0; i < 100; ++i) {
    const Sample s = sample(centre, i);
    const double width = s.w * ((std::sin(s.u * frequency) + 1) * amplitude + 1);
    const Vector L = Vector::add(s.P, Vector::scale(s.side, width));
    Vector R;
    evaluate(pair.first, static_cast<float>(200 * s.u), R);
    const double sn = std::sin(M_PI * s.u * frequency);
    const double pull = 1 - (1 - 0.8 * (sn * sn * sn * sn)) * s.w;
    pair.second.addPoint(Vector::add(L, Vector::scale(Vector::subtract(R, L), pull)));
  }
  resample(pair.second, 200, 4);
}

}  // namespace literal
