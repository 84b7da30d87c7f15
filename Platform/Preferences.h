// A small key/value store of one application's preferences, kept in a text file "<domain>.prefs" (one "key=value"
// line per entry) under $XDG_CONFIG_HOME, or $HOME/.config when that is not set. Values are read from the file on
// first use; changes stay pending until Synchronize, which lays them over the file as it is then and replaces the
// file in one step (a temporary file renamed over it), so a crash never leaves it half-written.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class Preferences
{
public:
    // domain: the application's identifier (a file name: not empty, no '/', not "." or "..").
    explicit Preferences(std::string domain);

    // The file, or "" when the domain cannot name one or no configuration folder is known.
    const std::string& Path() const { return path; }

    // False when the key is absent or its value is not a number of that kind (value untouched then).
    bool GetInt(const std::string& key, int32_t& value);
    bool GetFloat(const std::string& key, float& value);
    // Keys holding '=' or a line break, and empty keys, are ignored.
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void Remove(const std::string& key);

    // Writes the pending changes over the file's current entries and reloads. False when the file could not be
    // replaced (the old file stays, the changes stay pending).
    bool Synchronize();

private:
    using Entries = std::map<std::string, std::string>;
    void Load();
    void Set(const std::string& key, std::string text);
    Entries ReadFile() const;

    std::string path;
    bool loaded = false;
    Entries entries;
    std::map<std::string, std::pair<bool, std::string>> pending; // key -> (removed, text)
};
