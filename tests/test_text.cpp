// Lines composed for writing.
#include <gtest/gtest.h>

#include <string>

#include "text.h"

namespace {

std::string
text(const text_line &l)
{
	return {l.bytes, l.len};
}

TEST(TextLine, ComposesPiecesInOrder)
{
	text_line l;
	add(&l, "roster: ");
	add_format(&l, "student %d: %s", 7, "x");
	add(&l, "\0\n", 2);
	EXPECT_EQ(text(l), std::string("roster: student 7: x\0\n", 22));
}

// A line that would not fit keeps what does and never runs past its
// buffer, whichever way the pieces come.
TEST(TextLine, DropsWhatDoesNotFit)
{
	const std::string big(sizeof text_line::bytes + 10, 'a');

	text_line added;
	add(&added, "b");
	add(&added, big.c_str());
	EXPECT_EQ(text(added), "b" + big.substr(0, sizeof added.bytes - 1));
	add_format(&added, "%d", 5);
	add(&added, "c");
	EXPECT_EQ(added.len, sizeof added.bytes);

	text_line formatted;
	add(&formatted, "b");
	add_format(&formatted, "%s", big.c_str());
	ASSERT_LE(formatted.len, sizeof formatted.bytes);
	EXPECT_EQ(text(formatted), ("b" + big).substr(0, formatted.len));
	EXPECT_GE(formatted.len, sizeof formatted.bytes - 1);
}

// Full to the last byte, a line takes no more, and keeps that last byte.
TEST(TextLine, AFullLineTakesNoFormat)
{
	const std::string full(sizeof text_line::bytes, 'a');
	text_line l;
	add(&l, full.c_str());
	add_format(&l, "%d", 5);
	EXPECT_EQ(text(l), full);
}

TEST(TextLine, AFormatThatFailsAddsNothing)
{
	text_line l;
	add(&l, "a");
	// A lone surrogate is no character, in the C locale or any other.
	add_format(&l, "%ls", L"\xd800");
	EXPECT_EQ(text(l), "a");
}

} // namespace
