#pragma once

// Target concentrations from droplet counts under the Poisson model: of n analysed droplets of
// volume v (microlitres), k are positive; the mean number of copies per droplet is -ln(1 - k/n).
// The bounds put both ends of the 95 % Wald interval of the positive fraction through the same
// transformation. Concentrations are in copies per microlitre. Pure and allocation-free.
namespace Korvan::LibLumet {

// -ln(1 - k/n) / v, or 0 when that is not a positive number.
double poissonConcentration(double volume, double positives, double total);
// The lower 95 % bound; negative when the Wald bound on the fraction is below 0, 0 without
// positives, not a number when there are no droplets at all.
double poissonConcentrationLower(double volume, double positives, double total);
// The upper 95 % bound; infinite when the Wald bound on the fraction reaches 1.
double poissonConcentrationUpper(double volume, double positives, double total);
// Half the interval's width over the concentration; infinite when the concentration is 0 or
// infinite, 0 without droplets. A dilution factor cancels here.
double poissonRelativeUncertainty(double volume, double positives, double total);
// The volume in microlitres of a sphere of this diameter in micrometres.
double dropletVolumeFromDiameter(double diameter);

} // namespace Korvan::LibLumet
