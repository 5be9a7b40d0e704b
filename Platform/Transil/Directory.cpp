/*
 * Creates, tests, lists, moves and deletes folders through POSIX calls. Path arguments go through
 * CheckedPath, except in Exists, which makes its own tests so that a bad path gives false instead
 * of an exception. The four listing methods share ListEntries and differ in the pattern and the
 * kind of entry kept; recursive deletion goes to RemoveTree. No state is kept between calls, and a
 * failed call's errno picks the exception.
 */
#include "Platform/Transil/Directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "Platform/Transil/Internal/IoErrors.h"
#include "Platform/Transil/String.h"

namespace Transil {

// Abstract and sealed together mark a static class. Overloaded names carry a function pointer
// type, since the name alone would not tell the compiler which overload is meant.
TRANSIL_DEFINE_CLASS(Directory, "System.IO", "Directory", "mscorlib", Object)
{
    b.Flags(kClassAbstract | kClassSealed);
    TRANSIL_METHOD(CreateDirectory);
    TRANSIL_METHOD(Exists);
    TRANSIL_OVERLOAD(Delete, void (*)(String*));
    TRANSIL_OVERLOAD(Delete, void (*)(String*, bool));
    TRANSIL_METHOD(Move);
    TRANSIL_OVERLOAD(GetFiles, Array<String*> * (*)(String*));
    TRANSIL_OVERLOAD(GetFiles, Array<String*> * (*)(String*, String*));
    TRANSIL_OVERLOAD(GetDirectories, Array<String*> * (*)(String*));
    TRANSIL_OVERLOAD(GetDirectories, Array<String*> * (*)(String*, String*));
}

namespace {

bool IsFolder(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// '*' matches any run (also an empty one), '?' one unit.
bool Matches(std::u16string_view pattern, std::u16string_view name)
{
    // starP is the last '*' seen and starN the place where its run ends for now. On a mismatch the
    // star takes one more unit and matching restarts behind it: with "*ab" and "aab" the first try
    // fails on the second 'a', and the retry from unit 1 matches.
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

Array<String*>* ListEntries(String* path, String* searchPattern, bool folders)
{
    std::string folder = CheckedPath(path);
    if (searchPattern == nullptr)
        ThrowArgumentNull("searchPattern");
    std::u16string_view pattern = searchPattern->View();
    if (pattern.find(u'/') != std::u16string_view::npos || pattern == u"..")
        ThrowArgument("The search pattern may not hold a path.", "searchPattern");
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        ThrowIoError(errno, folder, IoTarget::Directory);
    std::vector<std::string> names;
    // The root already ends in a slash, so its entries become "/etc" and not "//etc".
    std::string prefix = folder.back() == '/' ? folder : folder + "/";
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status;
        // stat follows links, so a link to a folder is listed among the folders. A link whose
        // target is gone fails the call and is listed among the files.
        bool isFolder = ::stat((prefix + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        if (isFolder != folders)
            continue;
        String* unitName = String::New(name);  // matched as text, like the pattern
        if (pattern != u"*" && !Matches(pattern, unitName->View()))
            continue;
        names.push_back(prefix + name);
    }
    ::closedir(listing);
    // readdir promises no order, so the names are sorted, by their bytes.
    std::sort(names.begin(), names.end());
    Array<String*>* result = Array<String*>::New(static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        result->Data()[i] = String::New(names[i]);
    return result;
}

// Works depth first, since rmdir takes only an empty folder. An error throws at once, and what was
// deleted before it stays deleted.
void RemoveTree(const std::string& path)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
        ThrowIoError(errno, path, IoTarget::Directory);
    if (!S_ISDIR(status.st_mode)) {  // files and links, never what a link points to
        if (::unlink(path.c_str()) != 0)
            ThrowIoError(errno, path);
        return;
    }
    DIR* listing = ::opendir(path.c_str());
    if (listing == nullptr)
        ThrowIoError(errno, path, IoTarget::Directory);
    // The names are collected and the listing closed before anything is removed, so deletion does
    // not disturb readdir and the recursion holds one listing open at a time.
    std::vector<std::string> children;
    while (dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            children.push_back(path + "/" + name);
    }
    ::closedir(listing);
    for (const std::string& child : children)
        RemoveTree(child);
    if (::rmdir(path.c_str()) != 0)
        ThrowIoError(errno, path, IoTarget::Directory);
}

}  // namespace

void Directory::CreateDirectory(String* path)
{
    std::string folder = CheckedPath(path);
    // Makes each prefix in turn: "/a/b" gives "/a", then "/a/b". The search starts at 1 to skip a
    // leading slash; at npos substr takes the whole path and the loop ends.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0777) != 0) {
            int error = errno;
            // EEXIST is normal for the upper folders, but mkdir reports it for a file too, hence
            // the IsFolder test.
            if (error != EEXIST)
                ThrowIoError(error, part, IoTarget::Directory);
            if (!IsFolder(part))
                ThrowIoMessage("The file '" + part + "' already exists.");
        }
        if (end == std::string::npos)
            break;
    }
}

bool Directory::Exists(String* path)
{
    // A NUL would end the C string early, and the test would answer for a shorter path.
    if (path == nullptr || path->Length() == 0 || path->IndexOf(u'\0') >= 0)
        return false;
    return IsFolder(path->ToUtf8());
}

void Directory::Delete(String* path) { Delete(path, false); }

void Directory::Delete(String* path, bool recursive)
{
    std::string folder = CheckedPath(path);
    // With a trailing slash lstat would follow a link to its folder; without it the link itself is
    // seen and refused below. The root keeps its slash.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    struct stat status;
    if (::lstat(folder.c_str(), &status) != 0)
        ThrowIoError(errno, folder, IoTarget::Directory);
    if (!S_ISDIR(status.st_mode))
        ThrowIoMessage("The directory name '" + folder + "' is invalid.");
    if (recursive) {
        RemoveTree(folder);
        return;
    }
    if (::rmdir(folder.c_str()) != 0) {
        int error = errno;
        if (error == ENOTEMPTY || error == EEXIST)
            ThrowIoMessage("Directory not empty : '" + folder + "'");
        ThrowIoError(error, folder, IoTarget::Directory);
    }
}

void Directory::Move(String* sourceDirName, String* destDirName)
{
    std::string source = CheckedPath(sourceDirName, "sourceDirName");
    std::string destination = CheckedPath(destDirName, "destDirName");
    if (source == destination)
        ThrowIoMessage("Source and destination path must be different.");
    struct stat status;
    if (::lstat(source.c_str(), &status) != 0)
        ThrowIoError(errno, source, IoTarget::Directory);
    // rename can replace an existing file or empty folder without an error, so the destination is
    // looked up first. lstat also finds a link whose target is gone.
    if (::lstat(destination.c_str(), &status) == 0)
        ThrowIoMessage("Cannot create '" + destination +
                       "' because a file or directory with the same name already exists.");
    if (::rename(source.c_str(), destination.c_str()) != 0) {
        int error = errno;
        if (error == EXDEV)
            ThrowIoMessage(
                "Source and destination path must have identical roots. Move will not work across "
                "volumes.");
        if (error == EINVAL)
            ThrowIoMessage("The folder '" + source + "' cannot be moved into itself.");
        // The source was found above, so ENOENT is put down to the destination, whose parent
        // folder may be missing.
        ThrowIoError(error, error == ENOENT ? destination : source, IoTarget::Directory);
    }
}

Array<String*>* Directory::GetFiles(String* path) { return ListEntries(path, String::Intern("*"), false); }
Array<String*>* Directory::GetFiles(String* path, String* searchPattern)
{
    return ListEntries(path, searchPattern, false);
}
Array<String*>* Directory::GetDirectories(String* path) { return ListEntries(path, String::Intern("*"), true); }
Array<String*>* Directory::GetDirectories(String* path, String* searchPattern)
{
    return ListEntries(path, searchPattern, true);
}

}  // namespace Transil
