#!/bin/sh
# Checks that a roster.exe starts on Windows 7 SP1 and later, as its PE
# header and import table say (the cross binutils' objdump -p): a
# subsystem version of at most 6.1, ASLR and DEP, no DLL but KERNEL32 and
# msvcrt, and from them only the functions listed here, every one of which
# Windows 7 has.  A new import fails here until it is added to the list,
# after checking that Windows 7 has it.
#
# Usage: windows-reach.sh objdump roster.exe 32|64
set -eu

objdump=$1 exe=$2 bits=$3
LC_ALL=C
export LC_ALL
fail() { echo "windows-reach: $exe: $*" >&2; exit 1; }

# What the program and the C runtime's start-up import, in the 64-bit and
# the 32-bit build.
kernel32='DeleteCriticalSection EnterCriticalSection FindResourceW
FlushConsoleInputBuffer FreeLibrary GetACP GetCPInfo GetConsoleCP
GetConsoleMode GetConsoleOutputCP GetConsoleProcessList GetFileType
GetLastError GetModuleHandleA GetModuleHandleW GetProcAddress GetStartupInfoA
GetStdHandle GetUserDefaultUILanguage InitializeCriticalSection
IsDBCSLeadByteEx LeaveCriticalSection LoadLibraryA LoadResource LockResource
MultiByteToWideChar PeekConsoleInputW PeekNamedPipe ReadConsoleW SetLastError
SetUnhandledExceptionFilter SizeofResource Sleep TlsGetValue VirtualProtect
VirtualQuery WideCharToMultiByte WriteConsoleW __C_specific_handler'
msvcrt='___lc_codepage_func ___mb_cur_max_func __getmainargs __initenv
__iob_func __mb_cur_max __p__acmdln __p__commode __p__fmode __set_app_type
__setusermatherr _acmdln _amsg_exit _cexit _commode _errno _filbuf _fileno
_fmode _fstat _fstat64 _get_osfhandle _initterm _iob _onexit _setmode abort
atoi calloc clearerr exit ferror fflush fprintf fputc free fwrite localeconv malloc
memcpy memset setlocale signal strchr strcmp strerror strlen strncmp ungetc
vfprintf wcslen'

headers=$("$objdump" -p "$exe") || fail "objdump cannot read it"

case $bits in
64) format=pei-x86-64 flags='HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT' ;;
32) format=pei-i386 flags='DYNAMIC_BASE NX_COMPAT' ;;
*) fail "usage: windows-reach.sh objdump roster.exe 32|64" ;;
esac
echo "$headers" | grep -q "file format $format\$" || fail "is not $format"

field() { echo "$headers" | sed -n "s/^$1[[:space:]]*//p"; }
major=$(field MajorSubsystemVersion) minor=$(field MinorSubsystemVersion)
[ -n "$major" ] && [ -n "$minor" ] || fail "has no subsystem version"
if [ "$major" -gt 6 ] || { [ "$major" -eq 6 ] && [ "$minor" -gt 1 ]; }; then
	fail "needs subsystem version $major.$minor, above Windows 7's 6.1"
fi
echo "$headers" | grep -q '(Windows CUI)' || fail "is not a console program"
for flag in $flags; do
	echo "$headers" | grep -q -x "[[:space:]]*$flag" ||
	    fail "lacks $flag in its DllCharacteristics"
done

# The import table: a "DLL Name:" line, then one line a function with its
# hint and name, up to the next DLL.
imports=$(echo "$headers" | awk '
	/^[[:space:]]*DLL Name:/ { dll = toupper($3); next }
	dll != "" && NF == 0 { dll = "" }
	dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ && NF == 3 { print dll, $3 }')
[ -n "$imports" ] || fail "objdump shows no imports"
echo "$imports" | while read -r dll function; do
	case $dll in
	KERNEL32.DLL) allowed=$kernel32 ;;
	MSVCRT.DLL) allowed=$msvcrt ;;
	*) fail "imports $dll, which is neither KERNEL32 nor msvcrt" ;;
	esac
	echo "$allowed" | tr ' ' '\n' | grep -q -x -F "$function" ||
	    fail "imports $function from $dll, which is not in the list of functions known in Windows 7"
done
echo "windows-reach: $exe: $format, subsystem $major.$minor, $flags;" \
    "$(echo "$imports" | wc -l) functions from $(echo "$imports" | cut -d' ' -f1 | sort -u | tr '\n' ' ')"
