#pragma once

namespace tervian::pharma {

// Registers the report form and the named queries of its report types.
void registerReportForms();

}  // namespace tervian::pharma
