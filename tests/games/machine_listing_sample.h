#pragma once
// A small machine list in the form of MAME 0.251's -listxml, with the facts
// it holds: what the facts tests feed in and expect back.

#include <string>
#include <vector>

#include "app/machine_facts.h"

namespace tovrelo::test {

// The whole listing: a document type, the root and five machines.
std::string SampleListing();
// The same listing's machines, one element each, in order.
std::vector<std::string> SampleMachineElements();
// What each of them holds.
std::vector<MachineFact> SampleMachineFacts();
// The listing with the given machine elements between its head and its end.
std::string ListingOf(const std::vector<std::string>& machineElements);

}  // namespace tovrelo::test
