/*
 * Holds one CSV row as a primary key, a flat list of (key, value) pairs and a shared pointer to
 * its table's header. The constructor settles repeated keys, so a later linear scan has a single
 * match to find. Reads and writes go through Find, and SetKey also refuses values that the
 * unquoted text form cannot carry. The signature that CSVFormatOf builds from the header is what a
 * table compares when it is handed a row with a header of its own.
 */
#include "data/csv_data_object.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "data/csv_text.h"
#include "platform/engine/log.h"

CSVDataObject::CSVDataObject(std::string major, std::vector<Attribute> attributes,
                             std::vector<std::string> allKeys)
    : CSVDataObject(std::move(major), std::move(attributes),
                    std::make_shared<const std::vector<std::string>>(std::move(allKeys))) {}

// A null header is swapped for the shared empty one, so the other methods can dereference _allKeys
// without a check.
CSVDataObject::CSVDataObject(std::string major, std::vector<Attribute> attributes, Header allKeys)
    : _major(std::move(major)), _allKeys(allKeys ? std::move(allKeys) : EmptyHeader()) {
    // This reserve also keeps the index below valid: its views point into keys stored in this
    // list, and a reallocation would move short strings together with their characters.
    _atrributesDic.reserve(attributes.size());
    // A key given twice keeps its first place and its last value, as a map assignment does.
    // Wide rows find the repeats by hash, so a row is read in time linear in its cells.
    std::unordered_map<std::string_view, std::size_t> places;
    const bool wide = attributes.size() > 16;
    if (wide) places.reserve(attributes.size());
    for (auto& [key, value] : attributes) {
        Attribute* found = nullptr;
        if (wide) {
            const auto it = places.find(key);
            if (it != places.end()) found = &_atrributesDic[it->second];
        } else {
            found = Find(key);
        }
        // The pairs A=1, B=2, A=3 end up as A=3, B=2.
        if (found) {
            found->second = std::move(value);
            continue;
        }
        _atrributesDic.emplace_back(std::move(key), std::move(value));
        // The view is taken from the stored key, because key itself has just been moved from.
        if (wide) places.emplace(_atrributesDic.back().first, _atrributesDic.size() - 1);
    }
}

const CSVDataObject::Header& CSVDataObject::EmptyHeader() {
    static const Header empty = std::make_shared<const std::vector<std::string>>();
    return empty;
}

const CSVDataObject::Attribute* CSVDataObject::Find(const std::string& key) const {
    for (const Attribute& attribute : _atrributesDic)
        if (attribute.first == key) return &attribute;
    return nullptr;
}

CSVDataObject::Attribute* CSVDataObject::Find(const std::string& key) {
    // The cast removes no more than the const added on the way in; in this overload the object
    // itself is not const.
    return const_cast<Attribute*>(std::as_const(*this).Find(key));
}

bool CSVDataObject::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

std::string CSVDataObject::GetValue(const std::string& key) const {
    if (const Attribute* found = Find(key)) return found->second;
    engine::Log::Error("The data not include value of this key.");
    return {};
}

bool CSVDataObject::SetKey(const std::string& key, const std::string& value) {
    Attribute* found = Find(key);
    if (!found) {
        engine::Log::Error("The data not include the key.");
        return false;
    }
    // The text form has no quoting: such a value would come back as other cells or rows.
    if (csv_text::BreaksCell(value)) {
        engine::Log::Error("The value of '{}' holds a comma or a line break and cannot be saved.",
                           key);
        return false;
    }
    found->second = value;
    return true;
}

std::string CSVDataObject::GetFormat() const {
    return CSVFormatOf(*_allKeys);
}

std::string CSVDataObject::ToString() const {
    std::string text;
    for (const auto& [key, value] : _atrributesDic) {
        text += key;
        text += ": ";
        text += value;
        text += ".  ";
    }
    return text;
}

// The keys "id" and "name" give "id-name-", and an empty list gives an empty string.
std::string CSVFormatOf(const std::vector<std::string>& keys) {
    std::string format;
    for (const std::string& key : keys) {
        format += key;
        format += '-';
    }
    return format;
}
