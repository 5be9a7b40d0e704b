#pragma once
// Coffer: the static facade of the save-file library. Every operation takes an identifier ("save/p1.sav",
// "save/p1.sav?tag=a&encrypt=true", a folder "save/", a URL) and builds fresh settings from it, or clones
// settings given with it; it drives one writer, reader or file operation and closes what it opened before
// returning, also when the operation fails.
#include "Packages/SaveFiles/CofferData.h"
#include "Packages/SaveFiles/CofferFile.h"
#include "Packages/SaveFiles/CofferReader.h"
#include "Packages/SaveFiles/CofferSettings.h"
#include "Packages/SaveFiles/CofferWriter.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

#include "Platform/Transil/String.h"

#include <string>
#include <vector>

namespace VexilEngine {
struct Texture2D;
}

namespace Packages {

// The start-up component of the prefab "Coffer/CofferInit": registers the built-in handlers as it wakes and
// removes its object at its start.
struct CofferInit : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(CofferInit);
    void Awake() { Init(); }
    void Start();
    // A new registry holding the built-in handlers, in their order.
    static void Init();
};

struct Coffer {
    static bool initialised;
    // Instantiates the start-up prefab; when it is missing, logs that and registers the handlers directly.
    static void Init();

    static CofferSettings Settings(Transil::String* identifier) { return CofferSettings(identifier); }
    static CofferSettings Settings(Transil::String* identifier, const CofferSettings& settings)
    {
        return settings.Clone(identifier);
    }

    // Typed saves: one record under the settings' tag, replacing an earlier record of that tag.
    template <class T, class... S>
    static void Save(const T& value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...), [&](CofferWriter& w) { w.WriteValue(value, w.settings.tag()); });
    }
    template <class T, class... S>
    static void SaveArray(Transil::Array<T>* value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...), [&](CofferWriter& w) { w.WriteArray(value, w.settings.tag()); });
    }
    template <class T, class... S>
    static void Save2DArray(Transil::Array2D<T>* value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...), [&](CofferWriter& w) { w.Write2DArray(value, w.settings.tag()); });
    }
    template <class K, class V, class... S>
    static void SaveDictionary(Transil::Dictionary<K, V>* value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...),
                 [&](CofferWriter& w) { w.WriteDictionary(value, w.settings.tag()); });
    }
    template <class T, class... S>
    static void SaveList(Transil::List<T>* value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...), [&](CofferWriter& w) { w.WriteList(value, w.settings.tag()); });
    }
    template <class T, class... S>
    static void SaveHashSet(Transil::HashSet<T>* value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...), [&](CofferWriter& w) { w.WriteHashSet(value, w.settings.tag()); });
    }
    template <class T, class... S>
    static void SaveQueue(Transil::Queue<T>* value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...), [&](CofferWriter& w) { w.WriteQueue(value, w.settings.tag()); });
    }
    template <class T, class... S>
    static void SaveStack(Transil::Stack<T>* value, Transil::String* identifier, const S&... settings)
    {
        SaveWith(Settings(identifier, settings...), [&](CofferWriter& w) { w.WriteStack(value, w.settings.tag()); });
    }

    // A typed save over a file whose bytes the caller has just read (LoadRaw; null: no file there): the other
    // records are kept from those bytes, so the file is read no second time. Answers the bytes the file now
    // holds, or null when the save did not write them whole from memory (a low-memory save, a store other than
    // a file).
    template <class T>
    static Transil::Array<uint8_t>* SaveOver(const T& value, Transil::String* identifier,
                                             Transil::Array<uint8_t>* storedBytes)
    {
        CofferWriter writer(Settings(identifier));
        writer.WriteValue(value, writer.settings.tag());
        writer.SaveOver(storedBytes);
        return writer.FileBytesStored();
    }

    // Typed loads of the settings' tag.
    template <class T, class... S>
    static T Load(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.Read<T>(reader.settings.tag());
    }
    template <class... S>
    static void LoadInto(Transil::String* identifier, VexilEngine::Component* component, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        reader.ReadInto(reader.settings.tag(), component);
    }
    template <class T, class... S>
    static Transil::Array<T>* LoadArray(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.ReadArray<T>(reader.settings.tag());
    }
    template <class T, class... S>
    static Transil::Array2D<T>* Load2DArray(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.Read2DArray<T>(reader.settings.tag());
    }
    template <class K, class V, class... S>
    static Transil::Dictionary<K, V>* LoadDictionary(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.ReadDictionary<K, V>(reader.settings.tag());
    }
    template <class T, class... S>
    static Transil::List<T>* LoadList(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.ReadList<T>(reader.settings.tag());
    }
    template <class T, class... S>
    static Transil::HashSet<T>* LoadHashSet(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.ReadHashSet<T>(reader.settings.tag());
    }
    template <class T, class... S>
    static Transil::Queue<T>* LoadQueue(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.ReadQueue<T>(reader.settings.tag());
    }
    template <class T, class... S>
    static Transil::Stack<T>* LoadStack(Transil::String* identifier, const S&... settings)
    {
        CofferReader reader(Settings(identifier, settings...));
        return reader.ReadStack<T>(reader.settings.tag());
    }

    // Raw data: the bytes as they are, no record frame.
    static void SaveRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier);
    static void SaveRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier, const CofferSettings& settings);
    static void SaveRaw(Transil::String* text, Transil::String* identifier);
    static void AppendRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier);
    static void AppendRaw(Transil::Array<uint8_t>* bytes, Transil::String* identifier, const CofferSettings& settings);
    static void AppendRaw(Transil::String* text, Transil::String* identifier);
    static Transil::Array<uint8_t>* LoadRaw(Transil::String* identifier);
    static Transil::Array<uint8_t>* LoadRaw(Transil::String* identifier, const CofferSettings& settings);
    static CofferData* LoadAll(Transil::String* identifier);
    static CofferData* LoadAll(Transil::String* identifier, const CofferSettings& settings);
    static void CacheFile(Transil::String* identifier);
    static void SaveImage(VexilEngine::Texture2D* texture, Transil::String* identifier);
    static VexilEngine::Texture2D* LoadImage(Transil::String* identifier);
    static VexilEngine::Texture2D* LoadImage(Transil::Array<uint8_t>* bytes);

    // Files, folders and tags.
    static bool Exists(Transil::String* identifier);
    static bool Exists(Transil::String* identifier, const CofferSettings& settings);
    static void Delete(Transil::String* identifier);
    static void Delete(Transil::String* identifier, const CofferSettings& settings);
    static void Rename(Transil::String* identifier, Transil::String* newIdentifier);
    static void Rename(Transil::String* identifier, Transil::String* newIdentifier, const CofferSettings& settings);
    static std::vector<std::string> GetFiles(Transil::String* identifier);
    static std::vector<std::string> GetFiles(Transil::String* identifier, Transil::String* searchPattern);
    static std::vector<std::string> GetFolders(Transil::String* identifier);
    static std::vector<std::string> GetTags(Transil::String* identifier);
    static void DeleteDefaultFolder();
    // Keeps a stored file that does not read aside, under a free ".damaged" name, with one warning; answers that
    // name, or "" when nothing was stored. A save over such a file does it by itself; this is for a caller whose
    // own check finds the data unreadable where the records still frame.
    static std::string SetAside(Transil::String* identifier);
    // Keeps the stored file as its backup (identifier's path + ".bak", stored crash-safe); answers the backup's
    // path, or "" when there was no file.
    static std::string KeepBackup(Transil::String* identifier);
    // The same from the file's bytes as the caller has just read them (LoadRaw), so that it is not read again.
    static std::string KeepBackup(Transil::String* identifier, Transil::Array<uint8_t>* fileBytes);

private:
    template <class F>
    static void SaveWith(const CofferSettings& settings, F&& write)
    {
        CofferWriter writer(settings);
        write(writer);
        writer.Save(true);
    }
    static void StoreRaw(Transil::Array<uint8_t>* bytes, const CofferSettings& settings);
};

}  // namespace Packages
