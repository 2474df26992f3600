// The built-in rule tables. Each is sorted and word-bounded before use like
// a user list, so the stored order does not decide the order of application.
#include "reader/Orv.Pascal.CReader.h"

namespace quillon {

// C type names to Pascal ones. Two rows stand twice (uint64, unsigned long);
// both copies are applied.
const TRegExReplaceRec cTypeRepRecs[48] = {
    {R"(int/i)", "Int32", rrRegEx},
    {R"(UINT/i)", "UInt32", rrRegEx},
    {R"(short/i)", "Byte", rrRegEx},
    {R"(WCHAR/i)", "Char", rrRegEx},
    {R"(float/i)", "Float32", rrRegEx},
    {R"(double/i)", "Float64", rrRegEx},
    {R"(unsigned\s+char/i)", "Char", rrRegEx},
    {R"(signed\s+char/i)", "Char", rrRegEx},
    {R"(unsigned\s+short/i)", "UInt16", rrRegEx},
    {R"(signed\s+short/i)", "Int16", rrRegEx},
    {R"(signed\s+long/i)", "Int32", rrRegEx},
    {R"(unsigned\s+long/i)", "UInt32", rrRegEx},
    {R"(signed\s+int/i)", "Int32", rrRegEx},
    {R"(unsigned\s+int/i)", "UInt32", rrRegEx},
    {R"(DWORD/i)", "UInt32", rrRegEx},
    {R"(uint64/i)", "UInt64", rrRegEx},
    {R"(Integer/i)", "Int32", rrRegEx},
    {R"(uint8/i)", "UInt8", rrRegEx},
    {R"(uint16/i)", "UInt16", rrRegEx},
    {R"(uint32/i)", "UInt32", rrRegEx},
    {R"(uint64/i)", "UInt64", rrRegEx},
    {R"(int8/i)", "Int8", rrRegEx},
    {R"(int16/i)", "Int16", rrRegEx},
    {R"(int32/i)", "Int32", rrRegEx},
    {R"(int64/i)", "Int64", rrRegEx},
    {R"(uint8_t/i)", "UInt8", rrRegEx},
    {R"(uint16_t/i)", "UInt16", rrRegEx},
    {R"(uint32_t/i)", "UInt32", rrRegEx},
    {R"(uint64_t/i)", "UInt64", rrRegEx},
    {R"(int8_t/i)", "Int8", rrRegEx},
    {R"(int16_t/i)", "Int16", rrRegEx},
    {R"(int32_t/i)", "Int32", rrRegEx},
    {R"(int64_t/i)", "Int64", rrRegEx},
    {R"(long\s+long/i)", "Int64", rrRegEx},
    {R"(unsigned\s+long\s+long/i)", "UInt64", rrRegEx},
    {R"(unsigned\s+long/i)", "UInt32", rrRegEx},
    {R"(ULONG/i)", "UInt32", rrRegEx},
    {R"(long\s+int/i)", "Int32", rrRegEx},
    {R"(long\s+double/i)", "Extended", rrRegEx},
    {R"(\b__int64/i)", "Int64", rrRegEx},
    {R"(wchar_t/i)", "Char", rrRegEx},
    {R"(VARIANT/i)", "OleVariant", rrRegEx},
    {R"(var/i)", "varValue", rrRegEx},
    // Pascal reserved words used as C identifiers get a marker that the
    // final table turns into "&" (keep in step with finalRepRecs).
    {R"(\b(begin)\b/i)", R"(____AND____\1)", rrRegEx},
    {R"(\b(set)\b/i)", R"(____AND____\1)", rrRegEx},
    {R"(\b(end)\b/i)", R"(____AND____\1)", rrRegEx},
    // Word-bounded, so it takes a lone "0x" and leaves 0x1F alone.
    {R"(0x)", "$", rrRegEx},
    {R"(EXPORTCALL)", "__declspec(dllexport) __stdcall", rrRegEx},
};

const TRegExReplaceRec castRepRecs[7] = {
    {R"(\(\s*void\s*\*\*\s*\)\s*&)", "(Pointer)", rrRegEx},
    {R"(\(\s*void\*\*\s*\))", "(Pointer)", rrRegEx},
    {R"(\(\s*void\*\s*\))", "(Pointer)", rrRegEx},
    {R"(\(\s*void\s*\))", "()", rrRegEx},
    {R"(AnsiChar\*/i)", "PAnsiChar", rrRegEx},
    {R"(Char\*/i)", "PChar", rrRegEx},
    {R"(BYTE\*/i)", "PByte", rrRegEx},
};

// Keep in step with the reserved-word rows of cTypeRepRecs.
const TRegExReplaceRec finalRepRecs[1] = {
    {R"(____AND____)", "&", rrRegEx},
};

}  // namespace quillon
