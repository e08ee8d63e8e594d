// The tokenizer: the input's bytes as the tokens of a roster, white space
// between them, a byte order mark before them, and numbers read out of
// them.  It knows nothing of students or fields: what a token is for,
// and what to say of one that is wrong, is the dialogue's.
#ifndef TOKENS_H
#define TOKENS_H

#include <cstddef>
#include <cstdio>

// No byte: none is left for the next scan.
inline constexpr int no_byte = -2;

// The input a roster is read from, and a byte a scan read but left for
// the next where the input cannot take it back: a Ctrl-Z byte glued to a
// student number, after which the byte that follows was put back.  And
// where the reading is, in lines as Notepad counts them (from 1; a CR LF,
// an LF and a CR alone each end one), and what the white space before the
// last number held.
struct token_input {
	std::FILE *in = nullptr;
	int left = no_byte;
	int line = 1;    // of the next byte
	int last = '\n'; // the last byte of white space read, or of a token's
			 // its first (any byte first_token passed over):
			 // a line's end where none was read
	// The input ended in the middle of a line: Ctrl-D or Ctrl-Z typed
	// there, at a terminal.
	bool ended_mid_line = false;
	// Two tabs, with nothing but blanks between them, in the white space
	// before the last token read: an empty cell of a sheet, on cell_line.
	bool empty_cell = false;
	int cell_line = 0;
	bool tab_open = false; // the white space so far ends in a tab, blanks
	// The last number read had what follows it glued to it (12Ann).
	bool glued = false;
	// The last number read was written with a leading zero (007), which
	// its token keeps as written.
	bool leading_zero = false;
};

// The result of one scan.
enum class scan_status {
	ok,
	end,          // end of input before the token began
	read_error,   // the input could not be read; the errno is kept
	not_number,   // a number was due and the token is not one
	not_whole,    // a number with more glued to it (77.5, 85-90)
	out_of_range, // the number does not fit in 32 bits
	nul,          // the token holds a NUL byte
	utf16,        // the input starts with a UTF-16 byte order mark
	empty_cell,   // a mark after an empty cell (the dialogue's to say)
	took_mark,    // a name a full-width space joined a mark to (the same)
};

// The first bytes of the token a scan met, kept for messages, so that a
// huge token is streamed past, never held.  Each scan is given a fresh
// one, token{}.
struct token {
	char bytes[32];
	std::size_t len;
	bool more;         // the token went on past what bytes holds
	bool nul;          // a NUL byte is among the bytes kept
	bool beyond_ascii; // the token has a byte 0x80 or above
	bool control;      // the token has an ASCII control (is_ascii_control)
	int stop;          // of a token that failed: the byte after it, or EOF
	int error;         // errno of a read error
	int line; // where it starts (where the input ended, at the end)
};

// The six bytes that separate tokens; no other byte does, whatever the
// locale says.
inline bool
is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads past a UTF-8 byte order mark at the start of the input, which
// some editors save and which is no token, and sets *utf8; reads nothing
// if the input starts otherwise.  Returns ok then; utf16 for a UTF-16
// mark, after which nothing is read; not_number, with seen holding the
// token, for bytes that start a mark but are none, which the count would
// fail on as well; and read_error for a read that failed.
scan_status skip_byte_order_mark(token_input *in, token *seen, bool *utf8);

// Skips white space, then reads an optional sign and a run of decimal
// digits into *value.  A number that must be whole ends at white space or
// at the end of the input: anything glued to it makes it not_whole, and
// the whole token is seen.  Otherwise a byte glued to it (12Ann) is left
// for the next scan, but for one that makes the token another number
// (101.5, 2023-01, 101,Ann): not_whole too.  On a failure, seen holds the
// start of the token, as it does of a number written with a leading zero.
scan_status scan_number(token_input *in, int *value, token *seen, bool whole);

// Skips white space, then reads one token of any other bytes, however
// long, keeping its start in seen.  Returns ok, end, nul or read_error.
scan_status scan_token(token_input *in, token *seen);

// The first token of bytes[0..len), bytes read past those in's scans
// took (typed ahead at a terminal, or a pipe's), kept in seen as
// scan_token keeps one, with its line as in counts on; false if they are
// white space alone.  Where past_line is set, the bytes up to the first
// line end (CR or LF) are the rest of a line already read, and are passed
// over.
bool first_token(token_input *in, const char *bytes, std::size_t len,
    bool past_line, token *seen);

// Whether a token follows the last one scanned on its line: past the
// blanks and tabs after it, as far as the input gives them without waiting
// longer than budget_ms in all (byte_arrives, text.h).  The byte after
// them is put back, for what follows.
bool token_follows_on_line(token_input *in, int budget_ms);

#endif
