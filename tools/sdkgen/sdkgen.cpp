// Generates the SDK classes from the declaration table sdk/sdk.schema.
//
//   tallyra-sdkgen <schema> <output folder>
//
// Writes SdkClasses.h and SdkClasses.cpp: for each class its properties
// (journaling values), operations (journal line + hand-off to the link),
// events (Qt signals), typed event delivery and the metadata table that the
// wire encoding and the virtual base station dispatch on.
//
// Schema lines (blank lines and lines starting with '#' are ignored):
//   class Name [: BaseClass]
//   prop TYPE Name [= default]       a property, read and written freely
//   ro TYPE Name [= default]         a property the SDK fills (BaseUsedByApp)
//   op RET Name(TYPE a, TYPE b)      an operation; RET is void or QString
//   event Name(TYPE a, TYPE b)       an event (signal), fields in order
// TYPE is one of: int QString Bool16 double QStringList QByteArray Table

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Arg {
    std::string type;
    std::string name;
};

struct Member {
    enum Kind { Prop, ReadOnly, Op, Event } kind;
    std::string type; // property type or operation return type
    std::string name;
    std::string def;  // property default (C++ expression), may be empty
    std::vector<Arg> args;
    bool live = false; // a property the base station hears of at once
    int line = 0;
};

struct Class {
    std::string name;
    std::string base;
    std::vector<Member> members;
};

const std::map<std::string, std::string> kValueType = {
    {"int", "Int"}, {"QString", "Text"}, {"Bool16", "Bool"}, {"double", "Double"},
    {"QStringList", "TextList"}, {"QByteArray", "Bytes"}, {"Table", "Table"},
};

[[noreturn]] void fail(const std::string &file, int line, const std::string &what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    std::exit(1);
}

std::string trim(const std::string &s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool isIdent(const std::string &s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

std::vector<Arg> parseArgs(const std::string &file, int line, const std::string &text)
{
    std::vector<Arg> args;
    std::string rest = trim(text);
    if (rest.empty())
        return args;
    std::stringstream ss(rest);
    std::string piece;
    while (std::getline(ss, piece, ',')) {
        piece = trim(piece);
        size_t sp = piece.find_last_of(' ');
        if (sp == std::string::npos)
            fail(file, line, "argument needs a type and a name: " + piece);
        Arg a{trim(piece.substr(0, sp)), trim(piece.substr(sp + 1))};
        if (!kValueType.count(a.type))
            fail(file, line, "unknown type " + a.type);
        if (!isIdent(a.name))
            fail(file, line, "bad argument name " + a.name);
        args.push_back(a);
    }
    return args;
}

std::vector<Class> parse(const std::string &file)
{
    std::ifstream in(file);
    if (!in)
        fail(file, 0, "cannot read");
    std::vector<Class> classes;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        std::string s = trim(raw);
        if (s.empty() || s[0] == '#')
            continue;
        std::string word = s.substr(0, s.find(' '));
        std::string rest = trim(s.substr(word.size()));
        if (word == "class") {
            Class c;
            size_t colon = rest.find(':');
            c.name = trim(rest.substr(0, colon));
            c.base = colon == std::string::npos ? "LinkedObject" : trim(rest.substr(colon + 1));
            if (!isIdent(c.name) || !isIdent(c.base))
                fail(file, line, "bad class line");
            classes.push_back(c);
            continue;
        }
        if (classes.empty())
            fail(file, line, "member before any class");
        Member m;
        m.line = line;
        if (word == "prop" || word == "ro" || word == "live") {
            m.kind = word == "ro" ? Member::ReadOnly : Member::Prop;
            m.live = word == "live";
            std::string decl = rest;
            size_t eq = rest.find('=');
            if (eq != std::string::npos) {
                decl = trim(rest.substr(0, eq));
                m.def = trim(rest.substr(eq + 1));
            }
            size_t sp = decl.find(' ');
            if (sp == std::string::npos)
                fail(file, line, "property needs a type and a name");
            m.type = trim(decl.substr(0, sp));
            m.name = trim(decl.substr(sp + 1));
            if (!kValueType.count(m.type))
                fail(file, line, "unknown type " + m.type);
        } else if (word == "op" || word == "event") {
            m.kind = word == "op" ? Member::Op : Member::Event;
            size_t open = rest.find('(');
            size_t close = rest.rfind(')');
            if (open == std::string::npos || close == std::string::npos || close < open)
                fail(file, line, "expected (arguments)");
            std::string head = trim(rest.substr(0, open));
            if (m.kind == Member::Op) {
                size_t sp = head.find(' ');
                if (sp == std::string::npos)
                    fail(file, line, "operation needs a return type");
                m.type = trim(head.substr(0, sp));
                m.name = trim(head.substr(sp + 1));
                if (m.type != "void" && m.type != "QString" && m.type != "int")
                    fail(file, line, "operations return void, QString or int");
            } else {
                m.name = head;
            }
            m.args = parseArgs(file, line, rest.substr(open + 1, close - open - 1));
        } else {
            fail(file, line, "unknown keyword " + word);
        }
        if (!isIdent(m.name))
            fail(file, line, "bad member name " + m.name);
        for (const Member &o : classes.back().members)
            if (o.name == m.name)
                fail(file, line, "duplicate member " + m.name);
        classes.back().members.push_back(m);
    }
    return classes;
}

std::string paramType(const std::string &t)
{
    if (t == "int" || t == "double" || t == "Bool16")
        return t + " ";
    return "const " + t + " &";
}

std::string kindName(Member::Kind k)
{
    switch (k) {
    case Member::Prop: return "MemberKind::Property";
    case Member::ReadOnly: return "MemberKind::ReadOnly";
    case Member::Op: return "MemberKind::Operation";
    case Member::Event: return "MemberKind::Event";
    }
    return {};
}

void writeIfChanged(const std::filesystem::path &path, const std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text)
            return;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        fail(path.string(), 0, "cannot write");
}

std::string header(const std::vector<Class> &classes)
{
    std::ostringstream h;
    h << "// Generated by tallyra-sdkgen from sdk/sdk.schema. Do not edit.\n#pragma once\n\n"
         "#include \"sdk/BaseConnectionCore.h\"\n#include \"sdk/SdkObject.h\"\n\nnamespace sdk {\n\n";
    h << "enum class ClassId : quint16 {\n";
    for (size_t i = 0; i < classes.size(); ++i)
        h << "    " << classes[i].name << " = " << i << ",\n";
    h << "};\nconstexpr int kClassCount = " << classes.size() << ";\n\n";
    for (size_t ci = 0; ci < classes.size(); ++ci) {
        const Class &c = classes[ci];
        h << "class " << c.name << " : public " << c.base << "\n{\n    Q_OBJECT\npublic:\n";
        h << "    static constexpr quint16 kClassId = " << ci << ";\n";
        h << "    enum Member : quint16 {";
        for (size_t i = 0; i < c.members.size(); ++i)
            h << (i ? ", " : " ") << "M_" << c.members[i].name;
        h << (c.members.empty() ? " M_None" : "") << " };\n";
        h << "    explicit " << c.name << "(QObject *parent = nullptr);\n\n";
        for (size_t i = 0; i < c.members.size(); ++i) {
            const Member &m = c.members[i];
            if (m.kind == Member::Prop || m.kind == Member::ReadOnly)
                h << "    Property<" << m.type << "> " << m.name << "{this, " << i
                  << (m.def.empty() ? "" : ", " + m.def) << "};\n";
        }
        for (const Member &m : c.members) {
            if (m.kind != Member::Op)
                continue;
            h << "    " << m.type << " " << m.name << "(";
            for (size_t a = 0; a < m.args.size(); ++a)
                h << (a ? ", " : "") << paramType(m.args[a].type) << m.args[a].name;
            h << ");\n";
        }
        h << "\n    Values propertyValues() const override;\n"
             "    void setPropertyFromLink(int member, const Value &value) override;\n"
             "    bool deliverEvent(int member, const Values &values) override;\n";
        h << "\nsignals:\n";
        for (const Member &m : c.members) {
            if (m.kind != Member::Event)
                continue;
            h << "    void " << m.name << "(";
            for (size_t a = 0; a < m.args.size(); ++a)
                h << (a ? ", " : "") << paramType(m.args[a].type) << m.args[a].name;
            h << ");\n";
        }
        h << "};\n\n";
    }
    h << "// Creates an object of the class with the given id (nullptr for an unknown id).\n"
         "SdkObject *createObject(quint16 classId, QObject *parent = nullptr);\n\n"
         "} // namespace sdk\n";
    return h.str();
}

std::string source(const std::vector<Class> &classes)
{
    std::ostringstream s;
    s << "// Generated by tallyra-sdkgen from sdk/sdk.schema. Do not edit.\n"
         "#include \"SdkClasses.h\"\n\nnamespace sdk {\n\n";
    // Metadata table.
    for (const Class &c : classes) {
        for (const Member &m : c.members) {
            s << "static const ArgInfo kArgs_" << c.name << "_" << m.name << "[] = {";
            if (m.kind == Member::Prop || m.kind == Member::ReadOnly)
                s << "{ValueType::" << kValueType.at(m.type) << ", \"" << m.name << "\"}";
            for (size_t a = 0; a < m.args.size(); ++a)
                s << (a ? ", " : "") << "{ValueType::" << kValueType.at(m.args[a].type) << ", \""
                  << m.args[a].name << "\"}";
            if (m.args.empty() && m.kind != Member::Prop && m.kind != Member::ReadOnly)
                s << "{ValueType::Int, nullptr}";
            s << "};\n";
        }
        s << "static const MemberInfo kMembers_" << c.name << "[] = {\n";
        for (const Member &m : c.members) {
            int argc = (m.kind == Member::Prop || m.kind == Member::ReadOnly) ? 1 : int(m.args.size());
            s << "    {" << kindName(m.kind) << ", \"" << m.name << "\", " << (m.type != "void" && m.kind == Member::Op ? "true" : "false")
              << ", " << argc << ", kArgs_" << c.name << "_" << m.name << (m.live ? ", true" : "") << "},\n";
        }
        if (c.members.empty())
            s << "    {MemberKind::Property, nullptr, false, 0, nullptr},\n";
        s << "};\n";
    }
    s << "\nstatic const ClassInfo kClassTable[] = {\n";
    for (const Class &c : classes)
        s << "    {\"" << c.name << "\", " << c.members.size() << ", kMembers_" << c.name << "},\n";
    s << "};\n\nconst ClassInfo *classInfo(quint16 classId)\n{\n"
         "    return classId < " << classes.size() << " ? &kClassTable[classId] : nullptr;\n}\n\n"
         "int classCount() { return " << classes.size() << "; }\n\n";
    s << "int classIdByName(QStringView name)\n{\n";
    for (size_t ci = 0; ci < classes.size(); ++ci)
        s << "    if (name == u\"" << classes[ci].name << "\") return " << ci << ";\n";
    s << "    return -1;\n}\n\n";

    s << "SdkObject *createObject(quint16 classId, QObject *parent)\n{\n    switch (classId) {\n";
    for (size_t ci = 0; ci < classes.size(); ++ci)
        s << "    case " << ci << ": return new " << classes[ci].name << "(parent);\n";
    s << "    default: return nullptr;\n    }\n}\n\n";

    for (const Class &c : classes) {
        s << c.name << "::" << c.name << "(QObject *parent)\n    : " << c.base << "(kClassId, parent)\n{\n}\n\n";
        // operations
        for (size_t i = 0; i < c.members.size(); ++i) {
            const Member &m = c.members[i];
            if (m.kind != Member::Op)
                continue;
            s << m.type << " " << c.name << "::" << m.name << "(";
            for (size_t a = 0; a < m.args.size(); ++a)
                s << (a ? ", " : "") << paramType(m.args[a].type) << m.args[a].name;
            s << ")\n{\n    " << (m.type == "void" ? "" : "return ") << (m.type == "int" ? "stateNumber(" : "")
              << "invoke(" << i << ", ::sdk::Values{";
            for (size_t a = 0; a < m.args.size(); ++a)
                s << (a ? ", " : "") << "::sdk::Value(" << m.args[a].name << ")";
            s << "})" << (m.type == "int" ? ")" : "") << ";\n}\n\n";
        }
        // property snapshot
        s << "Values " << c.name << "::propertyValues() const\n{\n    Values v;\n";
        for (const Member &m : c.members)
            if (m.kind == Member::Prop || m.kind == Member::ReadOnly)
                s << "    v.append(Value(" << m.name << ".value()));\n";
        s << "    return v;\n}\n\n";
        s << "void " << c.name << "::setPropertyFromLink(int member, const Value &value)\n{\n";
        s << "    switch (member) {\n";
        for (size_t i = 0; i < c.members.size(); ++i) {
            const Member &m = c.members[i];
            if (m.kind == Member::Prop || m.kind == Member::ReadOnly)
                s << "    case " << i << ": if (auto p = std::get_if<" << m.type << ">(&value)) " << m.name
                  << ".setSilently(*p); break;\n";
        }
        s << "    default: Q_UNUSED(value); break;\n    }\n}\n\n";
        // event delivery
        s << "bool " << c.name << "::deliverEvent(int member, const Values &values)\n{\n"
             "    if (!valuesMatch(kClassId, member, values))\n        return false;\n"
             "    switch (member) {\n";
        for (size_t i = 0; i < c.members.size(); ++i) {
            const Member &m = c.members[i];
            if (m.kind == Member::ReadOnly) {
                // A value the base station reports, in order with the events.
                s << "    case " << i << ": " << m.name << ".setSilently(std::get<" << m.type << ">(values[0])); return true;\n";
                continue;
            }
            if (m.kind != Member::Event)
                continue;
            s << "    case " << i << ": emit " << m.name << "(";
            for (size_t a = 0; a < m.args.size(); ++a)
                s << (a ? ", " : "") << "std::get<" << m.args[a].type << ">(values[" << a << "])";
            s << "); return true;\n";
        }
        s << "    default: return false;\n    }\n}\n\n";
    }
    s << "} // namespace sdk\n";
    return s.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: tallyra-sdkgen <schema> <output folder>\n";
        return 2;
    }
    std::vector<Class> classes = parse(argv[1]);
    std::filesystem::path out(argv[2]);
    std::filesystem::create_directories(out);
    writeIfChanged(out / "SdkClasses.h", header(classes));
    writeIfChanged(out / "SdkClasses.cpp", source(classes));
    return 0;
}
