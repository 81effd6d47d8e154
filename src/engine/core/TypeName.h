#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// "Gyrell.FactoryDataMgr": the namespace-qualified name with "." separators, as logs print it.
std::string FullTypeName(const std::type_info& type);
// "FactoryDataMgr": the name without namespaces or template arguments' namespaces stripped.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeNameOf() {
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

template <class T>
const std::string& ShortTypeNameOf() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

} // namespace engine
