#pragma once
// MAME's -listxml output read machine by machine as it arrives: each
// <machine> element is cut out of the bytes and read as a markup document of
// its own, so that the whole output (hundreds of megabytes) is never held.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/machine_facts.h"
#include "markup/markup_document.h"

namespace tovrelo {

class ListXmlStream {
  public:
    // How far the search for the end of a machine element has come, counted
    // from its start.
    struct ElementScan {
        std::size_t scanned = 1;
        char quote = 0;
        std::size_t tagEnd = static_cast<std::size_t>(-1);
    };

    using Visit = std::function<void(MachineFact&&)>;

    explicit ListXmlStream(Visit visit);

    // The next bytes of the output, in order. Each whole machine element in
    // them is read and visited; what cannot be read as one (garbage, a
    // machine without a name, a cut one) is passed over.
    void Feed(std::string_view bytes);
    // The end of the output: whatever is left is no whole machine.
    void Finish();

    // MAME's build, from the root element's "build" attribute.
    const std::u16string& Build() const { return build_; }
    std::uint64_t BytesRead() const { return bytesRead_; }
    std::uint64_t MachinesRead() const { return machinesRead_; }

  private:
    // Reads the pending bytes from `from` on; returns where to go on.
    std::size_t ReadMachines(std::size_t from);
    std::size_t ReadRoot(std::size_t limit);
    bool ReadMachine(std::string_view element);

    Visit visit_;
    std::string pending_;
    // The machine element at the start of pending_ that is waited for.
    ElementScan scan_;
    bool waiting_ = false;
    MarkupDocument document_;
    std::u16string build_;
    bool rootSeen_ = false;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t machinesRead_ = 0;
};

}  // namespace tovrelo
