/*
 * Checks the form of a path-like name argument with a forward cursor over its units and classifies
 * it for MatchSibling. Each step is a non-empty name with at most one bracketed predicate, and
 * steps are joined by single '/'. A last step may instead be '@' and a name. For example
 * "a[2]/b/@id" gives kFirstStep, while "a/", "a//b" and "/a" give kNothing.
 */
#include "markup/name_argument.h"

namespace tovrelo {
namespace {

// Any other unit, digits included, belongs to a name, so a position predicate like [2] passes as a
// name.
bool EndsStepName(char16_t unit) {
    return unit == u' ' || unit == u'/' || unit == u'=' || unit == u'[' || unit == u']';
}

class ArgumentReader {
  public:
    explicit ArgumentReader(std::u16string_view argument) : argument_(argument) {}

    bool AtEnd() const { return position_ >= argument_.size(); }
    bool Take(char16_t unit) {
        if (!AtEnd() && argument_[position_] == unit) {
            ++position_;
            return true;
        }
        return false;
    }
    // A non-empty run of units up to a step delimiter or the end.
    bool Name() {
        const std::size_t begin = position_;
        while (!AtEnd() && !EndsStepName(argument_[position_])) {
            ++position_;
        }
        return position_ > begin;
    }
    // '[' already taken: a position number or a name, or '@' and a name
    // optionally followed by '=' and a quoted or unquoted value; then ']'.
    bool Predicate() {
        if (Take(u'@')) {
            if (!Name()) {
                return false;
            }
            if (Take(u'=') && !Value()) {
                return false;
            }
        } else if (!Name()) {
            return false;
        }
        return Take(u']');
    }

  private:
    bool Value() {
        if (AtEnd()) {
            return false;
        }
        const char16_t quote = argument_[position_];
        if (quote == u'"' || quote == u'\'') {
            ++position_;
            while (!AtEnd() && argument_[position_] != quote) {
                ++position_;
            }
            return Take(quote);
        }
        // An unquoted value runs to ']' or the end and may be empty, as in [@x=]; Predicate then
        // still requires the ']'.
        while (!AtEnd() && argument_[position_] != u']') {
            ++position_;
        }
        return true;
    }

    std::u16string_view argument_;
    std::size_t position_ = 0;
};

}  // namespace

NameArgument CheckNameArgument(std::u16string_view argument) {
    if (argument.empty()) {
        return NameArgument::kAny;
    }
    if (argument[0] == u'/') {
        return NameArgument::kNothing;  // absolute paths pass the form check but never match
    }
    ArgumentReader reader(argument);
    while (true) {
        if (!reader.Name()) {
            return NameArgument::kNothing;
        }
        if (reader.Take(u'[') && !reader.Predicate()) {
            return NameArgument::kNothing;
        }
        if (reader.AtEnd()) {
            return NameArgument::kFirstStep;
        }
        if (!reader.Take(u'/') || reader.AtEnd()) {
            return NameArgument::kNothing;
        }
        // After '@' the argument must end with the attribute name: "a/@id" passes, "a/@id/b" does
        // not.
        if (reader.Take(u'@')) {
            return reader.Name() && reader.AtEnd() ? NameArgument::kFirstStep
                                                   : NameArgument::kNothing;
        }
    }
}

}  // namespace tovrelo
