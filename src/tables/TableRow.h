#pragma once

#include "tables/InsertionOrderedMap.h"

#include <functional>
#include <map>
#include <string>

// One data row of a text table: field name -> trimmed cell text. A field missing from the
// line's cells maps to the empty text; a field name absent from the table is not in the map.
using TableRow = std::map<std::string, std::string, std::less<>>;

// A parsed table: rows in file order, keyed by the raw (untrimmed) text of their first cell.
using TableInfo = InsertionOrderedMap<std::string, TableRow>;
