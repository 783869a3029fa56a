#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/base_mono_manager.h"
#include "data/csv_table.h"

/// Reads one CSV table from the load folder when created, writes it to the save folder, and
/// offers row and cell access that saves after each change. Folders: "Load/" and "Save/" in the
/// data folder.
class DataManager : public Modularity::BaseManager<DataManager> {
  public:
    /// The extension of table files.
    static constexpr const char* EXTENSION = ".csv";

    std::filesystem::path _loadPath;      ///< the data folder + "/Load/"
    std::filesystem::path _savePath;      ///< the data folder + "/Save/"
    std::string _fileName = "TestTable";  ///< the table's file name without extension
    std::unique_ptr<CSVTable> _table;     ///< the loaded table, or none
    std::string svc;                      ///< the last loaded content as text

    /// The row's text, or "" when there is none.
    std::string GetAllTableInfo(const std::string& key);
    /// One cell, or "" when there is none.
    std::string GetItemTableInfo(const std::string& key, const std::string& item);
    /// Sets one cell, then saves.
    void SetItemTableInfo(const std::string& key, const std::string& item,
                          const std::string& newValue);
    /// Adds the sample row "1005" (编号, 姓名, 年龄, 性别), then saves.
    void AddItemTableInfo();
    /// Removes every row, then saves.
    void DeleteAllTableInfo();
    /// Removes one row, then saves.
    void DeleteItemTableInfo(const std::string& key);

    /// Reads the table file from the load folder into _table.
    void Load();
    /// Writes _table to the save folder, replacing the file whole.
    void Save();

    void Awake() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<DataManager>& t);

  private:
    bool HasPlainFileName() const;
    bool HasTable() const;
};
