#include "geometry/ribbon_pair.h"

#include <algorithm>
#include <cmath>

#include "geometry/pi.h"

namespace {

constexpr int kCentreSamples = 100;  // u = 0, 0.01, ... 0.99
constexpr int kEdgePoints = 200;
constexpr int kPathPoints = 200;

// One sample of the centre curve at the fraction u of its parameter range.
struct CentreSample {
  double u;
  Vector point;
  Vector side;   // unit, in the xy plane, perpendicular to the curve; (0, 0, 0) where it runs along z
  double swell;  // sin^2(pi * u): 0 at the start, 1 in the middle
};

CentreSample sampleCentre(const Spline& centre, int i) {
  static const Vector kUp(0.0, 0.0, 1.0);
  CentreSample s;
  s.u = std::clamp(i * 0.01, 0.0, 1.0);
  const double n = centre.count;
  // The direction is the chord to the point 0.01 further on; both parameters
  // are rounded to single precision like every curve parameter.
  Vector ahead;
  centre.evaluate(static_cast<float>(n * s.u), s.point);
  centre.evaluate(static_cast<float>(n * s.u + 0.01), ahead);
  Vector direction = Vector::subtract(ahead, s.point);
  direction.normalize();
  s.side = Vector::cross(direction, kUp);
  s.side.normalize();
  const double sine = std::sin(kPi * s.u);
  s.swell = sine * sine;
  return s;
}

// Offset of a swelling width profile: w * ((sin(u * frequency) + 1) * amplitude + 1).
double swellingWidth(const CentreSample& s, const double& amplitude, const double& frequency) {
  return s.swell * ((std::sin(s.u * frequency) + 1.0) * amplitude + 1.0);
}

void startEdge(Spline& edge) {
  edge.clear();
  edge.closed = false;
}

}  // namespace

void RibbonPair::buildAroundCentre(Spline& centreCurve, const double& amplitudeA, const double& frequencyA,
                                   const double& amplitudeB, const double& frequencyB) {
  centreCurve.closed = false;
  startEdge(first);
  startEdge(second);
  for (int i = 0; i < kCentreSamples; ++i) {
    const CentreSample s = sampleCentre(centreCurve, i);
    const double widthA = swellingWidth(s, amplitudeA, frequencyA);
    const double widthB = -s.swell * ((std::sin(s.u * frequencyB) + 1.0) * amplitudeB + 1.0);
    first.addPoint(Vector::add(s.point, Vector::scale(s.side, widthA)));
    second.addPoint(Vector::add(s.point, Vector::scale(s.side, widthB)));
  }
  first.resample(kEdgePoints, 2);
  second.resample(kEdgePoints, 2);
}

void RibbonPair::buildAlongPath(Spline& centreCurve, const std::vector<Vector>& pathPoints, int firstIndex,
                                int lastIndex, const double& amplitude, const double& frequency) {
  centreCurve.closed = false;
  startEdge(first);
  startEdge(second);

  // The path: 200 points climbing from firstIndex towards lastIndex - 1.
  // Index arithmetic in double so that no pair of ints can overflow; an index
  // outside the list (a caller's mistake) is limited to it.
  if (!pathPoints.empty()) {
    const double span = static_cast<double>(lastIndex) - static_cast<double>(firstIndex);
    const double lastValid = static_cast<double>(pathPoints.size() - 1);
    for (int i = 0; i < kPathPoints; ++i) {
      const double index = std::clamp(std::trunc(i * 0.005 * span + firstIndex), 0.0, lastValid);
      first.addPoint(pathPoints[static_cast<size_t>(index)]);
    }
  }
  first.resample(kEdgePoints, 4);

  // The swinging curve: the widened centre offset, pulled towards the path.
  for (int i = 0; i < kCentreSamples; ++i) {
    const CentreSample s = sampleCentre(centreCurve, i);
    const Vector offset = Vector::add(s.point, Vector::scale(s.side, swellingWidth(s, amplitude, frequency)));
    Vector onPath;
    first.evaluate(static_cast<float>(kEdgePoints * s.u), onPath);
    const double beat = std::sin(kPi * s.u * frequency);
    const double pull = 1.0 - (1.0 - 0.8 * (beat * beat * beat * beat)) * s.swell;
    second.addPoint(Vector::add(offset, Vector::scale(Vector::subtract(onPath, offset), pull)));
  }
  second.resample(kEdgePoints, 4);
}
