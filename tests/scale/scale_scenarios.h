#pragma once
// The scale runs, one per process. Each makes its fixtures in the scratch
// folder (emptied first), measures the core on them through the report and
// throws ScaleFailure on a wrong result.

#include <filesystem>

#include "scale/scale_measure.h"

namespace tovrelo::scale {

using Scenario = void (*)(const std::filesystem::path& scratch, ScaleReport& report);

// 200,000 ROM zips in 10 folders named by 20 executables: load, refresh, rows.
void RunCatalogue(const std::filesystem::path& scratch, ScaleReport& report);
// A 100 MB "-listfull" captured, saved as Drivers.lst and loaded back.
void RunListFull(const std::filesystem::path& scratch, ScaleReport& report);
// Random bytes where MAME's listings and the driver list are expected.
void RunGarbageOutput(const std::filesystem::path& scratch, ScaleReport& report);
// An Apps.xml of 50 MB loaded, searched and saved again.
void RunRegistry(const std::filesystem::path& scratch, ScaleReport& report);

}  // namespace tovrelo::scale
