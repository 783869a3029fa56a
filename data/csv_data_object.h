#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

/// One row of a CSV table: its primary key and the values of the other columns by key.
class CSVDataObject {
  public:
    using Attribute = std::pair<std::string, std::string>;           ///< (attribute key, value)
    using Header = std::shared_ptr<const std::vector<std::string>>;  ///< a table's header

    /// A row with its primary key, its attributes in column order and its table's header.
    CSVDataObject(std::string major, std::vector<Attribute> attributes,
                  std::vector<std::string> allKeys);
    /// The same with a header shared with its table and the table's other rows.
    CSVDataObject(std::string major, std::vector<Attribute> attributes, Header allKeys);

    /// The primary key.
    const std::string& ID() const { return _major; }
    /// The header of the row's table, the primary-key column included.
    const std::vector<std::string>& AllKeys() const { return *_allKeys; }
    /// The header as shared with the table (rows of one table share one).
    const Header& SharedKeys() const { return _allKeys; }

    /// The value under the key, or "" with a logged error when the row has no such key.
    std::string GetValue(const std::string& key) const;
    /// Replaces the value under an existing key; a missing key or a value holding a cell or
    /// line separator is refused with a logged error. True when the value was set.
    bool SetKey(const std::string& key, const std::string& value);
    /// True when the row has a value under the key.
    bool HasKey(const std::string& key) const;

    /// The signature: every header key followed by "-".
    std::string GetFormat() const;
    /// "key: value.  " for every attribute, in order.
    std::string ToString() const;

    /// The (key, value) pairs in column order.
    auto begin() const { return _atrributesDic.begin(); }
    auto end() const { return _atrributesDic.end(); }
    /// The number of attributes (the primary key is not one).
    std::size_t size() const { return _atrributesDic.size(); }

  private:
    static const Header& EmptyHeader();
    const Attribute* Find(const std::string& key) const;
    Attribute* Find(const std::string& key);

    std::string _major;
    Header _allKeys;
    std::vector<Attribute> _atrributesDic;  // few columns: a flat list keeps column order
};

/// The signature of a list of header keys: each followed by "-".
std::string CSVFormatOf(const std::vector<std::string>& keys);
