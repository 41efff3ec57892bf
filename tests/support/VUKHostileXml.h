#pragma once

#include <string>
#include <string_view>
#include <vector>

// Documents that try on a reader of outside XML what the format allows: one
// table, run against every reader (the object store, the batch file's event
// parser, the SOAP engine, the statistics file). Each row is named after the
// attack; every reader must refuse every row, for the reason given where it
// tells reasons apart. `root` is the reader's root element, so that a refusal
// never comes from a wrong root. Plain C++: the SOAP engine's tests use it.
struct VUKHostileXml {
    enum class Refusal {
        DocumentType, // stopped at the document type declaration
        NotWellFormed,
        TooDeep,
        TooManyAttributes, // stopped before libxml2 compares them all with each other
    };
    std::string name;
    std::string document;
    Refusal refusal;

    // Deeper than the most generous bound of any reader.
    static constexpr int Depth = 200'000;
    // Far more attributes on one element than any reader allows (2 MB).
    static constexpr int Attributes = 200'000;

    static std::vector<VUKHostileXml> documents(std::string_view root)
    {
        const std::string r(root);
        std::string deep;
        deep.reserve(std::size_t(Depth) * (2 * r.size() + 5));
        for (int level = 0; level < Depth; ++level)
            deep += "<" + r + ">";
        for (int level = 0; level < Depth; ++level)
            deep += "</" + r + ">";
        std::string crowded = "<" + r;
        for (int attribute = 0; attribute < Attributes; ++attribute)
            crowded += " a" + std::to_string(attribute) + "=\"\"";
        crowded += "/>";
        return {
            {"a bare document type declaration", "<!DOCTYPE " + r + "><" + r + "/>", Refusal::DocumentType},
            {"entity expansion (billion laughs)",
                "<!DOCTYPE " + r
                    + " [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                      "<"
                    + r + " a=\"&d;\">&d;&d;&d;</" + r + ">",
                Refusal::DocumentType},
            {"an external entity reading a local file",
                "<!DOCTYPE " + r + " [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><" + r + ">&x;</" + r + ">",
                Refusal::DocumentType},
            {"an external DTD fetched over the network",
                "<!DOCTYPE " + r + " SYSTEM \"http://127.0.0.1:9/hostile.dtd\"><" + r + "/>", Refusal::DocumentType},
            {"a parameter entity reading a local file",
                "<!DOCTYPE " + r + " [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]><" + r + "/>",
                Refusal::DocumentType},
            {"an undeclared entity", "<" + r + ">&x;</" + r + ">", Refusal::NotWellFormed},
            {"an undeclared namespace prefix", "<" + r + "><p:a/></" + r + ">", Refusal::NotWellFormed},
            {"a truncated document", "<" + r + "><a>", Refusal::NotWellFormed},
            {"bytes that are not UTF-8", "<" + r + ">\xff\xfe</" + r + ">", Refusal::NotWellFormed},
            {"an encoding that cannot be read (UCS-4 in an odd order)", std::string("\0\0<\0\0\0*'", 8),
                Refusal::NotWellFormed},
            {"nesting deeper than any file holds", deep, Refusal::TooDeep},
            {"one element with more attributes than any file holds", crowded, Refusal::TooManyAttributes},
        };
    }
};
