#pragma once
// The facts of one <machine> element of MAME's -listxml output, read with
// the program's own markup documents.

#include "app/machine_facts.h"

namespace tovrelo {

class MarkupDocument;

// Reads the document's current element, which must be a <machine> with a
// name; false (machine unchanged) otherwise. The position is left on that
// element. Works alike on a document of one machine and on a whole listing.
bool ReadMachineElement(MarkupDocument& document, MachineFact& machine);

}  // namespace tovrelo
