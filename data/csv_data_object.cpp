#include "data/csv_data_object.h"

#include <utility>

#include "data/csv_text.h"
#include "platform/engine/log.h"

CSVDataObject::CSVDataObject(std::string major, std::vector<Attribute> attributes,
                             std::vector<std::string> allKeys)
    : _major(std::move(major)), _allKeys(std::move(allKeys)) {
    _atrributesDic.reserve(attributes.size());
    // A key given twice keeps its first place and its last value, as a map assignment does.
    for (auto& [key, value] : attributes) {
        if (Attribute* found = Find(key))
            found->second = std::move(value);
        else
            _atrributesDic.emplace_back(std::move(key), std::move(value));
    }
}

const CSVDataObject::Attribute* CSVDataObject::Find(const std::string& key) const {
    for (const Attribute& attribute : _atrributesDic)
        if (attribute.first == key) return &attribute;
    return nullptr;
}

CSVDataObject::Attribute* CSVDataObject::Find(const std::string& key) {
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
    return CSVFormatOf(_allKeys);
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

std::string CSVFormatOf(const std::vector<std::string>& keys) {
    std::string format;
    for (const std::string& key : keys) {
        format += key;
        format += '-';
    }
    return format;
}
