// The names of a table's file.

#include "cimport/DeclarationScanner.h"

#include "Errors.h"
#include "Utilities.h"

#include <algorithm>

namespace vexil {

// A later definition replaces the earlier one whole, together with the value stored in it.
void NameTable::define(const std::string& name, Definition definition)
{
    m_names.insert_or_assign(name, std::move(definition));
}

const Definition* NameTable::find(const std::string& name) const
{
    // Points to the table's own entry, not to a copy.
    const auto found = m_names.find(name);
    return found == m_names.end() ? nullptr : &found->second;
}

} // namespace vexil
