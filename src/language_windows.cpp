// The teacher's language on Windows: Simplified Chinese where the user's
// language of Windows is (China's or Singapore's), from the catalog the
// program carries (resource 1, made from po/zh_CN.po); else English.  Who
// reads and what can be shown are two questions: the words are Chinese
// only where the code page they are shown or written in holds every one
// of them (message_charset).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <windows.h>

#include "catalog.h"
#include "language.h"
#include "said.h"
#include "text.h"

namespace {

// What the run learns once, at its first message: whether the user reads
// Chinese, and the catalog, where she does.
struct language_now {
	bool asked = false;
	const unsigned char *catalog = nullptr;
	std::size_t size = 0;
};
language_now language;

bool
reads_chinese()
{
	const LANGID ui = GetUserDefaultUILanguage();
	return ui == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED) ||
	    ui == MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SINGAPORE);
}

void
find_catalog()
{
	// RT_RCDATA, as a pointer to the resource type it names.
	HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1),
	    MAKEINTRESOURCEW(10));
	HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) :
					    nullptr;
	if (loaded == nullptr)
		return; // GCOVR_EXCL_LINE: every build carries its catalog
	language.catalog = static_cast<const unsigned char *>(
	    LockResource(loaded));
	language.size = SizeofResource(nullptr, found);
}

} // namespace

bool
add_in_her_language(text_line *l, const char *english)
{
	if (!language.asked) {
		if (reads_chinese())
			find_catalog();
		language.asked = true;
	}
	const char *chinese = catalog_lookup(language.catalog, language.size,
	    english);
	// console_bytes takes at most the 256 units of a console's read,
	// which every message's words are well within (test_catalog.cpp).
	wchar_t wide[257];
	const int units = chinese != nullptr ?
	    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, chinese, -1,
		wide, 257) :
	    0;
	const charset shown = message_charset();
	// units counts the closing NUL, which is not part of the words.
	const std::size_t len = units > 1 ?
	    console_bytes(shown.cp.number, wide,
		static_cast<std::size_t>(units - 1), l->bytes + l->len,
		sizeof l->bytes - l->len) :
	    invalid;
	if (len == invalid) {
		l->in = {};
		add(l, english);
		return false;
	}
	l->len += len;
	l->in = shown;
	return true;
}

void
add_system_words(text_line *l, int error)
{
	const said::system_words *const begin = std::begin(said::system_errors);
	const said::system_words *const end = std::end(said::system_errors);
	const said::system_words *const known = std::find_if(begin, end,
	    [error](const said::system_words &w) { return w.error == error; });
	if (known == end) {
		add(l, std::strerror(error));
		return;
	}
	// Composed apart, as the message's words are, in the same encoding.
	text_line own;
	add_in_her_language(&own, known->words);
	add(l, own.bytes, own.len);
}
