/*
 * Demangles a runtime type name and writes its namespaces with dots; the short name is cut from
 * the full one.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // When demangling fails, the mangled name is used instead.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Cut at the template argument list, then keep what follows the last namespace dot.
    std::string head = full.substr(0, full.find('<'));
    auto dot = head.rfind('.');
    // Cuts full, not head, so template arguments stay: a.Box<b.Item> has its dot at 1 and gives
    // Box<b.Item>.
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

} // namespace engine
