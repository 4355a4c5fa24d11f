#pragma once

namespace Korvan::Tarnwell {

// What the user chose to add to the report's body.
struct PdfReportSettings
{
    bool includeAuditTrail = false;
    bool includeChamberReport = false;
};

} // namespace Korvan::Tarnwell
