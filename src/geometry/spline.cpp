#include "geometry/spline.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a parameter falls on the curve: an end point copied whole (open
// splines only), segment g at local parameter l, or nowhere (a non-finite
// parameter on a closed spline).
struct Place {
  enum Kind { kFirstPoint, kLastPoint, kSegment, kNowhere };
  Kind kind;
  int32_t g = 0;
  double l = 0.0;
};

// Open: 0 .. count, the end points copied whole outside it.
// Closed: between 2 and count - 2 the parameter is used as it is; elsewhere
// it is shifted by 10,000 periods to make it positive, and the shifted value
// rounded to single precision gives l (so l has the float resolution at
// 10,000 * count there: 1/128 for 10 points; above 1,677 points the spacing
// exceeds 1 and l can leave 0 .. 1, as the rule implies). The integer part and the period are taken in double
// with floor/fmod, which equal truncation and % for every shifted value >= 0
// and keep the index in range for any finite parameter.
inline Place locate(const Spline& s, float t) {
  const int32_t n = s.count;
  const double td = t;
  if (!s.closed) {
    if (td > n) return {Place::kLastPoint};
    if (!(td >= 0.0)) return {Place::kFirstPoint};  // t < 0 (a NaN counts as before the start)
    const int32_t i = static_cast<int32_t>(t);
    return {Place::kSegment, std::min(i, n - 1), td - i};
  }
  if (td > 2.0 && td < n - 2.0) {
    const int32_t i = static_cast<int32_t>(t);
    return {Place::kSegment, i, td - i};
  }
  const double shifted = td + 10000.0 * n;
  if (!std::isfinite(shifted)) return {Place::kNowhere};
  const double whole = std::floor(shifted);
  const double l = static_cast<double>(static_cast<float>(shifted)) - whole;
  double g = std::fmod(whole, static_cast<double>(n));
  if (g < 0.0) g += n;
  return {Place::kSegment, static_cast<int32_t>(g), l};
}

// Catmull-Rom coefficients of one segment, per axis:
// point = p1 + m1*l + a2*l^2 + a3*l^3.
struct Cubic {
  double p1[3];
  double m1[3];
  double a2[3];
  double a3[3];
};

inline void setAxis(Cubic& c, int axis, double p0, double p1, double p2, double p3) {
  const double m1 = (p2 - p0) / 2.0;
  const double m2 = (p3 - p1) / 2.0;
  c.p1[axis] = p1;
  c.m1[axis] = m1;
  c.a2[axis] = 3.0 * (p2 - p1) - 2.0 * m1 - m2;
  c.a3[axis] = 2.0 * (p1 - p2) + m1 + m2;
}

// The four control points of segment g: the end point repeats at the ends of
// an open spline; a closed one wraps around. Indices are 32-bit, so g + 2
// cannot wrap even at the largest spline.
inline Cubic cubicOf(const Spline& s, int32_t g) {
  const int32_t n = s.count;
  int32_t i0, i1 = g, i2, i3;
  if (s.closed) {
    i0 = (g + n - 1) % n;
    i2 = (g + 1) % n;
    i3 = (g + 2) % n;
  } else {
    i0 = std::max(g - 1, 0);
    i2 = std::min(g + 1, n - 1);
    i3 = std::min(g + 2, n - 1);
  }
  const Vector& p0 = s.points[i0];
  const Vector& p1 = s.points[i1];
  const Vector& p2 = s.points[i2];
  const Vector& p3 = s.points[i3];
  Cubic c;
  setAxis(c, 0, p0.x, p1.x, p2.x, p3.x);
  setAxis(c, 1, p0.y, p1.y, p2.y, p3.y);
  setAxis(c, 2, p0.z, p1.z, p2.z, p3.z);
  return c;
}

inline double axisAt(const Cubic& c, int axis, double l) {
  const double l2 = l * l;
  const double l3 = l2 * l;
  return c.p1[axis] + c.m1[axis] * l + c.a2[axis] * l2 + c.a3[axis] * l3;
}

inline void pointAt(const Cubic& c, double l, Vector& out) {
  out.x = axisAt(c, 0, l);
  out.y = axisAt(c, 1, l);
  out.z = axisAt(c, 2, l);
}

// Evaluates one spline many times with the coefficients of every segment
// computed once up front. Gives exactly what Spline::evaluate gives (same
// code, same order of operations); only the coefficients are not recomputed.
struct PrecomputedCurve {
  const Spline& spline;
  const std::vector<Cubic>& cubics;  // one per segment, cubics[g] == cubicOf(spline, g)

  void evaluate(float t, Vector& out) const {
    const Place place = locate(spline, t);
    switch (place.kind) {
      case Place::kFirstPoint: out = spline.points[0]; return;
      case Place::kLastPoint: out = spline.points[spline.count - 1]; return;
      case Place::kNowhere: return;
      case Place::kSegment: break;
    }
    pointAt(cubics[place.g], place.l, out);
  }
};

}  // namespace

void Spline::clear() {
  points.clear();
  count = 0;
}

void Spline::addPoint(const Vector& p) {
  points.push_back(p);
  ++count;
}

void Spline::evaluate(float t, Vector& out) const {
  if (count <= 0) return;
  const Place place = locate(*this, t);
  switch (place.kind) {
    case Place::kFirstPoint: out = points[0]; return;
    case Place::kLastPoint: out = points[count - 1]; return;
    case Place::kNowhere: return;
    case Place::kSegment: break;
  }
  pointAt(cubicOf(*this, place.g), place.l, out);
}

int64_t findArcSpan(const float* table, int64_t steps, double f, int64_t from) {
  for (int64_t j = std::max<int64_t>(from, 0); j < steps; ++j) {
    if (table[j] <= f && f <= table[j + 1]) return j;
  }
  return -1;
}

// Arc-length resampling. The table L holds the running chord length, in
// single precision, at the parameters j / k (formed in single precision) for
// j = 0 .. count * k; each chord is measured in double. New point r sits at
// the target length f = S * r / n (S = L[count * k]) on the first table step
// j with L[j] <= f <= L[j + 1], interpolated linearly in the parameter, with
// the step length floored at 0.001 so repeated points cannot divide by zero.
//
// This runs for every ribbon of every frame, so it is written for speed
// without changing a result bit:
// - each table parameter is evaluated once, not once as the end of one chord
//   and again as the start of the next;
// - segment coefficients are computed once per segment (PrecomputedCurve);
// - the targets never decrease, so each search resumes at the step the
//   previous one found (exact, see findArcSpan);
// - the coefficients, the table and the new point list live in reused
//   buffers: after a few calls no call allocates.
void Spline::resample(int n, int samplesPerSegment) {
  const int k = samplesPerSegment;
  if (count < 2 || k <= 0) return;
  if (n <= 0) {
    clear();
    return;
  }

  // Scratch kept between calls so that the per-frame rebuilds do not allocate.
  thread_local std::vector<Cubic> cubics;
  thread_local std::vector<float> table;
  thread_local std::vector<Vector> fresh;

  cubics.resize(static_cast<size_t>(count));
  for (int32_t g = 0; g < count; ++g) cubics[g] = cubicOf(*this, g);
  const PrecomputedCurve curve{*this, cubics};

  const int64_t steps = static_cast<int64_t>(count) * k;
  table.resize(static_cast<size_t>(steps) + 1);
  const float kf = static_cast<float>(k);

  // One pass: the curve at parameter (j + 1) / k, the chord from the previous
  // sample, the running total. Only the float total is a sequential chain;
  // it is kept in a register so that the next sample's evaluation and square
  // root overlap with it.
  Vector previous, next;
  curve.evaluate(0.0f, previous);
  float running = 0.0f;
  table[0] = running;
  for (int64_t j = 0; j < steps; ++j) {
    curve.evaluate(static_cast<float>(j + 1) / kf, next);
    const double dx = next.x - previous.x;
    const double dy = next.y - previous.y;
    const double dz = next.z - previous.z;
    running = static_cast<float>(static_cast<double>(running) + std::sqrt(dx * dx + dy * dy + dz * dz));
    table[j + 1] = running;
    previous = next;
  }

  const double total = table[steps];
  fresh.clear();
  fresh.reserve(static_cast<size_t>(n));
  int64_t from = 0;
  for (int r = 0; r < n; ++r) {
    const double f = total * r / n;
    int64_t j = findArcSpan(table.data(), steps, f, from);
    if (j < 0) {
      j = steps - 1;  // only for a non-finite table: stay in range
    } else {
      from = j;
    }
    double d = static_cast<double>(table[j + 1]) - static_cast<double>(table[j]);
    if (!(d > 0.001)) d = 0.001;
    const float t = static_cast<float>(((f - table[j]) / d + static_cast<double>(j)) / k);
    Vector p;
    curve.evaluate(t, p);
    fresh.push_back(p);
  }

  points.swap(fresh);  // the old point list becomes the next call's buffer
  count = n;
}
