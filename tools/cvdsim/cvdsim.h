// Colour-vision deficiency simulation and colour difference, for checking
// the outcome palettes offline.
//
// The simulation is the model of Machado, Oliveira and Fernandes (2009) at
// full severity: a 3x3 matrix on linear RGB. The difference is CIEDE2000 on
// CIE L*a*b* (D65). Both are written out here from the published formulas.
#pragma once

#include <array>
#include <string>

namespace cvdsim {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

struct Rgb {
    double r, g, b;  // sRGB, 0 to 1
};
struct Lab {
    double L, a, b;
};

// The name used on the command line and in the report, and its inverse
// (false for an unknown name).
const char *visionName(Vision v);
bool visionNamed(const std::string &name, Vision &out);

double srgbToLinear(double c);
double linearToSrgb(double c);  // clamps to 0..1 first

// A colour as it looks with the deficiency (sRGB in, sRGB out).
Rgb simulate(Rgb c, Vision v);
// One 8-bit channel triple, through a table per deficiency: for images.
std::array<unsigned char, 3> simulate8(unsigned char r, unsigned char g, unsigned char b, Vision v);

Lab toLab(Rgb c);
double ciede2000(const Lab &x, const Lab &y);

// "#RRGGBB" -> colour; false when malformed.
bool parseHex(const std::string &hex, Rgb &out);

}  // namespace cvdsim
