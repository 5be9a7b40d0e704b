/*
 * Splits, joins and normalises path text for script code. Most methods take a view of the string's
 * UTF-16 text, find a separator or dot in it and build a new string from a slice, though some
 * return their argument itself when there is nothing to cut. The Combine overloads all fold their
 * parts through Join. GetFullPath instead works on narrow text and rebuilds the path from a list
 * of names.
 */
#include "Platform/Transil/Path.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Transil/Exception.h"
#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/String.h"

namespace Transil {

TRANSIL_DEFINE_CLASS(Path, "System.IO", "Path", "mscorlib", Object)
{
    // Being abstract, the class is refused by NewObject; only its static members are of use.
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_STATIC_FIELD(DirectorySeparatorChar).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_STATIC_FIELD(AltDirectorySeparatorChar).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_STATIC_FIELD(VolumeSeparatorChar).Flags(kFieldPublic | kFieldInitOnly);
    TRANSIL_STATIC_FIELD(PathSeparator).Flags(kFieldPublic | kFieldInitOnly);
    // The cast picks one overload, since the name Combine alone is ambiguous.
    TRANSIL_OVERLOAD(Combine, String * (*)(String*, String*));
    TRANSIL_OVERLOAD(Combine, String * (*)(String*, String*, String*));
    TRANSIL_OVERLOAD(Combine, String * (*)(String*, String*, String*, String*));
    TRANSIL_METHOD(GetFileName);
    TRANSIL_METHOD(GetFileNameWithoutExtension);
    TRANSIL_METHOD(GetExtension);
    TRANSIL_METHOD(GetDirectoryName);
    TRANSIL_METHOD(ChangeExtension);
    TRANSIL_METHOD(HasExtension);
    TRANSIL_METHOD(IsPathRooted);
    TRANSIL_METHOD(GetFullPath);
    TRANSIL_METHOD(GetTempPath);
    TRANSIL_METHOD(GetInvalidFileNameChars);
    TRANSIL_METHOD(GetInvalidPathChars);
}

namespace {

using View = std::u16string_view;

String* Make(View text) { return String::NewUtf16(text.data(), static_cast<int32_t>(text.size())); }

// Index of the last separator, or -1.
int32_t LastSeparator(View path)
{
    size_t at = path.rfind(u'/');
    return at == View::npos ? -1 : static_cast<int32_t>(at);
}

// Index of the '.' that starts the extension of the last name, or -1.
int32_t ExtensionStart(View path)
{
    // The scan stops at a separator, so a dot in a folder name does not count: "a.d/b" gives -1,
    // "a.d/b.c" gives 5.
    for (int32_t i = static_cast<int32_t>(path.size()) - 1; i >= 0 && path[i] != u'/'; --i)
        if (path[i] == u'.')
            return i;
    return -1;
}

// An empty side adds no separator: "a" and "" give "a", not "a/". A separator already ending the
// first part is reused, so "a/" and "b" give "a/b".
std::u16string Join(View first, View second)
{
    if (second.empty())
        return std::u16string(first);
    if (first.empty() || second.front() == u'/')
        return std::u16string(second);
    std::u16string joined(first);
    if (joined.back() != u'/')
        joined += u'/';
    joined += second;
    return joined;
}

String* CombineAll(std::initializer_list<std::pair<String*, const char*>> parts)
{
    std::u16string joined;
    // Folds from the left, starting with empty text, so a rooted part drops all before it: "a",
    // "/b", "c" becomes "/b/c". The dropped parts are still checked for null.
    for (const auto& [part, name] : parts) {
        if (part == nullptr)
            ThrowArgumentNull(name);
        joined = Join(joined, part->View());
    }
    return Make(joined);
}

}  // namespace

String* Path::Combine(String* path1, String* path2) { return CombineAll({{path1, "path1"}, {path2, "path2"}}); }
String* Path::Combine(String* path1, String* path2, String* path3)
{
    return CombineAll({{path1, "path1"}, {path2, "path2"}, {path3, "path3"}});
}
String* Path::Combine(String* path1, String* path2, String* path3, String* path4)
{
    return CombineAll({{path1, "path1"}, {path2, "path2"}, {path3, "path3"}, {path4, "path4"}});
}

String* Path::GetFileName(String* path)
{
    if (path == nullptr)
        return nullptr;
    View view = path->View();
    int32_t separator = LastSeparator(view);
    // For "a/" the slice starts at the very end of the text, which substr allows, and gives an
    // empty name.
    return separator < 0 ? path : Make(view.substr(static_cast<size_t>(separator) + 1));
}

String* Path::GetFileNameWithoutExtension(String* path)
{
    String* name = GetFileName(path);
    if (name == nullptr)
        return nullptr;
    View view = name->View();
    // The name holds no separator any more, so a plain search for the last dot is enough:
    // "a.tar.gz" gives "a.tar", and ".x" gives an empty name.
    size_t dot = view.rfind(u'.');
    return dot == View::npos ? name : Make(view.substr(0, dot));
}

String* Path::GetExtension(String* path)
{
    if (path == nullptr)
        return nullptr;
    View view = path->View();
    int32_t dot = ExtensionStart(view);
    if (dot < 0 || dot == static_cast<int32_t>(view.size()) - 1)
        return String::Empty();
    return Make(view.substr(static_cast<size_t>(dot)));
}

String* Path::GetDirectoryName(String* path)
{
    if (path == nullptr || path->Length() == 0)
        return nullptr;
    View view = path->View();
    // Keeps the leading separator out of reach of both loops below, so "/a" gives "/" rather than
    // an empty string.
    int32_t root = view.front() == u'/' ? 1 : 0;
    int32_t end = static_cast<int32_t>(view.size());
    if (end <= root)
        return nullptr;
    // Steps back to the last separator, leaving end on it so that the slice excludes it. Without
    // one, end stops at root: "a" gives "".
    while (end > root && view[static_cast<size_t>(--end)] != u'/') {}
    while (end > root && view[static_cast<size_t>(end) - 1] == u'/')
        --end;  // "a//b" -> "a"
    return Make(view.substr(0, static_cast<size_t>(end)));
}

String* Path::ChangeExtension(String* path, String* extension)
{
    if (path == nullptr)
        return nullptr;
    View view = path->View();
    int32_t dot = ExtensionStart(view);
    // The cut drops the dot too, so "b.txt" with "md" becomes "b", then "b.", then "b.md".
    std::u16string changed(dot < 0 ? view : view.substr(0, static_cast<size_t>(dot)));
    if (extension == nullptr)
        return Make(changed);
    // The length test comes first because an empty extension has no first character to read. It
    // still adds the dot: "b.txt" with "" gives "b.".
    if (extension->Length() == 0 || extension->Chars()[0] != u'.')
        changed += u'.';
    changed += extension->View();
    return Make(changed);
}

bool Path::HasExtension(String* path)
{
    if (path == nullptr)
        return false;
    View view = path->View();
    int32_t dot = ExtensionStart(view);
    // A dot in last place has no extension after it, so "b." gives false, in step with
    // GetExtension's empty result.
    return dot >= 0 && dot < static_cast<int32_t>(view.size()) - 1;
}

bool Path::IsPathRooted(String* path) { return path != nullptr && path->Length() > 0 && path->Chars()[0] == u'/'; }

String* Path::GetFullPath(String* path)
{
    std::string text = CheckedPath(path);
    if (text.front() != '/') {
        std::string folder(4096, '\0');
        if (::getcwd(folder.data(), folder.size()) == nullptr)
            ThrowIoError(errno, text, IoTarget::Directory);
        // Cuts the buffer at the terminator getcwd wrote; otherwise the padding zeros would stay
        // inside the joined path.
        folder.resize(std::char_traits<char>::length(folder.c_str()));
        text = folder + "/" + text;
    }
    std::vector<std::string> names;
    size_t start = 0;
    // Takes one name per turn. The last one has no slash after it, so slash becomes the text's
    // size and start passes it, ending the loop. "/a/./b//../c" leaves the names a and c, giving
    // "/a/c".
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos)
            slash = text.size();
        std::string name = text.substr(start, slash - start);
        if (name == "..") {
            if (!names.empty())
                names.pop_back();  // above the root stays at the root
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = slash + 1;
    }
    std::string full;
    for (const std::string& name : names)
        full += "/" + name;
    // A separator at the end of the input is kept, as in "/a/b/". With no names left, full is
    // empty and the next test adds the single root separator, so "/a/../" gives "/" and not "//".
    bool trailing = text.back() == '/' && !names.empty();
    if (full.empty() || trailing)
        full += '/';
    return String::New(full);
}

String* Path::GetTempPath()
{
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also guarantees that back() below has a character to
    // read.
    std::string text = folder && folder[0] ? folder : "/tmp";
    if (text.back() != '/')
        text += '/';
    return String::New(text);
}

Array<char16_t>* Path::GetInvalidFileNameChars()
{
    Array<char16_t>* chars = Array<char16_t>::New(2);
    chars->Data()[0] = u'\0';
    chars->Data()[1] = u'/';
    return chars;
}

Array<char16_t>* Path::GetInvalidPathChars()
{
    Array<char16_t>* chars = Array<char16_t>::New(1);
    chars->Data()[0] = u'\0';
    return chars;
}

}  // namespace Transil
