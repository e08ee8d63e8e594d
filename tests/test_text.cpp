// Lines composed for writing.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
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

std::string
printed(const char *format, auto v)
{
	char b[512];
	const int n = std::snprintf(b, sizeof b, format, v);
	return {b, static_cast<std::size_t>(n)};
}

std::string
two_decimals(double v)
{
	text_line l;
	add_two_decimals(&l, v);
	return text(l);
}

TEST(TextLine, NumbersAreAsPrintfPrintsThem)
{
	for (const long long n : {0LL, 7LL, -7LL, 10LL, 2147483647LL,
		 -2147483648LL, LLONG_MAX, LLONG_MIN}) {
		text_line l;
		add_number(&l, n);
		EXPECT_EQ(text(l), printed("%lld", n));
	}
}

// Every average three marks can have, and the values where rounding to
// hundredths turns: an exact half (rounded to even), one unit of the last
// place either side of it, the smallest and largest values, a negative
// zero, and where printf takes over.
TEST(TextLine, TwoDecimalsAreAsPrintfRoundsThem)
{
	for (long long sum = -3000; sum <= 3000; ++sum) {
		const double v = static_cast<double>(sum) / 3.0;
		ASSERT_EQ(two_decimals(v), printed("%.2f", v)) << sum;
	}
	for (const long long sum : {3LL * INT_MAX, 3LL * INT_MIN,
		 3LL * INT_MAX - 1, 3LL * INT_MIN + 1}) {
		const double v = static_cast<double>(sum) / 3.0;
		EXPECT_EQ(two_decimals(v), printed("%.2f", v)) << sum;
	}
	const double turns[] = {0.125, 0.375, 0.005, 0.015, 1.005, 2.675, 1e-3,
	    0.5, 1e15 + 0.125, 4503599627370495.5, 4503599627370496.0,
	    9007199254740993.0, 1e300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0.0,
	    HUGE_VAL, NAN};
	for (const double t : turns)
		for (const double v : {t, std::nextafter(t, 0.0),
			 std::nextafter(t, HUGE_VAL), -t})
			EXPECT_EQ(two_decimals(v), printed("%.2f", v)) << v;
}

} // namespace
