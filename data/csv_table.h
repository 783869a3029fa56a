#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/csv_data_object.h"

/// A named table of comma-separated text: a header of attribute keys and rows addressed by
/// their primary key, the value of the first column. Rows keep the order they were added in.
class CSVTable {
  public:
    /// An empty table with a header, kept as given (untrimmed).
    CSVTable(std::string name, std::vector<std::string> atrributeKeys);

    /// Parses text into a table, or nullptr with a logged error when it is not a table.
    /// Rows that cannot be added are refused one by one with their logged error.
    static std::unique_ptr<CSVTable> CreateTable(std::string tableName,
                                                 std::string_view tableContent);

    /// The table's name.
    const std::string& Name() const { return _name; }
    /// The header cells in column order, as read.
    const std::vector<std::string>& AtrributeKeys() const { return *_atrributeKeys; }

    /// The row under the key, or nullptr with a logged error.
    CSVDataObject* GetDataObject(const std::string& key);
    const CSVDataObject* GetDataObject(const std::string& key) const;
    /// Adds a row under its own primary key; refused with a logged error when the key differs
    /// from the row's, the signatures differ, the key is taken, or a cell cannot be written.
    bool AddDataObject(const std::string& key, CSVDataObject row);
    /// Removes the row under the key; a missing key is a logged error.
    bool DeleteDataObject(const std::string& key);
    /// Removes every row.
    void DeleteAllDataObject();

    /// The text form: the trimmed header, then one line per row; no trailing line break.
    std::string GetContent() const;
    /// The signature: every header key followed by "-".
    std::string GetFormat() const;
    /// Every row's text followed by "\n".
    std::string ToString() const;

    /// The rows in the order they were added.
    auto begin() const { return _rows.cbegin(); }
    auto end() const { return _rows.cend(); }
    /// The number of rows.
    std::size_t size() const { return _rows.size(); }

  private:
    std::string _name;
    CSVDataObject::Header _atrributeKeys;  // shared with the rows read from text
    std::vector<CSVDataObject> _rows;      // in the order added
    std::unordered_map<std::string, std::size_t> _dataObjDic;  // primary key -> index in _rows
};
