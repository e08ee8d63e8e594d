// A catalog of translations in the form msgfmt writes (a .mo file), read
// where it lies in memory: the Windows program carries its catalog inside,
// and looks up its messages in it.  A pure rule on bytes, tested on every
// platform.
#ifndef CATALOG_H
#define CATALOG_H

#include <cstddef>

// The translation of english in the catalog mo[0..size), in the catalog's
// own encoding (UTF-8, as the program's are), or nullptr where it has none
// or the bytes are no catalog.  The translation lies in mo.
const char *catalog_lookup(const unsigned char *mo, std::size_t size,
    const char *english);

#endif
