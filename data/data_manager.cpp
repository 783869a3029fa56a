/*
 * Connects one CSV table to files. Awake sets the two folder paths that Load and Save rely on,
 * reads the table and writes it out again; the editing methods change the table in memory and then
 * call Save. A load replaces the table after the new text has parsed, so a failed one keeps the
 * earlier table. Missing folders, files and rows are logged, and the text getters then answer with
 * an empty string.
 */
#include "data/data_manager.h"

#include <system_error>

#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/type_builder.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

void DataManager::Describe(engine::TypeBuilder<DataManager>& t) {
    t.Field("_fileName", &DataManager::_fileName);
    t.Method("AddItemTableInfo", &DataManager::AddItemTableInfo);
    t.Method("DeleteAllTableInfo", &DataManager::DeleteAllTableInfo);
    t.Method("DeleteItemTableInfo", &DataManager::DeleteItemTableInfo);
}

void DataManager::Awake() {
    Modularity::BaseManager<DataManager>::Awake();
    _loadPath = engine::DataDir() / "Load/";
    _savePath = engine::DataDir() / "Save/";
    // The paths must be set by now. If nothing could be loaded and no table was there before, Save
    // logs that and writes nothing.
    Load();
    Save();
}

void DataManager::OnDisable() {
    // Also catches edits made directly on _table, which is public and saves nothing by itself.
    Save();
}

// The name is authored: it must stay a file inside the two folders.
bool DataManager::HasPlainFileName() const {
    const std::filesystem::path name(_fileName);
    // The filename comparison rejects names with a directory part; the character test also covers
    // '\' and ':' where the path type treats them as ordinary characters. "TestTable" passes,
    // "a/b" and ".." do not.
    const bool plain = !_fileName.empty() && name == name.filename() && _fileName != "." &&
                       _fileName != ".." && _fileName.find_first_of("/\\:") == std::string::npos &&
                       _fileName.find('\0') == std::string::npos;
    if (!plain) engine::Log::Error("The table file name '{}' is not a plain file name.", _fileName);
    return plain;
}

void DataManager::Load() {
    std::error_code ec;
    // The error_code overload turns a failed query into false instead of an exception.
    if (!std::filesystem::is_directory(_loadPath, ec)) {
        engine::Log::Error("The file not be found in this path. path:{}", _loadPath.string());
        return;
    }
    if (!HasPlainFileName()) return;
    const std::filesystem::path file = _loadPath / (_fileName + EXTENSION);
    std::optional<std::string> text = engine::ReadFileText(file);
    if (!text) {
        engine::Log::Error("The file not be found in this path. path:{}", file.string());
        return;
    }
    std::string_view content = *text;
    // Left in place, the mark would stay in the table's untrimmed header and change its signature.
    if (content.starts_with(kUtf8Bom)) content.remove_prefix(kUtf8Bom.size());
    std::unique_ptr<CSVTable> table = CSVTable::CreateTable(_fileName, content);
    if (!table) return;  // not a table: what was loaded before stays
    _table = std::move(table);
    // Taken from the parsed table, so cells are trimmed and refused rows are absent; it can differ
    // from the file's text.
    svc = _table->GetContent();
    // Sizes, not the text: a table can be large.
    engine::Log::Info("获取到数据: {} rows, {} bytes", _table->size(), svc.size());
}

bool DataManager::HasTable() const {
    if (!_table) engine::Log::Error("The table is null.");
    return _table != nullptr;
}

void DataManager::Save() {
    if (!HasTable()) return;
    if (!HasPlainFileName()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(_savePath, ec)) {
        if (!std::filesystem::create_directories(_savePath, ec) || ec) {
            engine::Log::Error("The save folder {} cannot be created: {}", _savePath.string(),
                               ec.message());
            return;
        }
        engine::Log::Info("未找到路径, 已自动创建");
    }
    const std::string content = _table->GetContent();
    std::string error;
    if (!engine::WriteFileAtomic(_savePath / (_fileName + EXTENSION), content, &error)) {
        engine::Log::Error("The table cannot be saved: {}", error);
        return;
    }
    engine::Log::Info("保存到数据: {} rows, {} bytes", _table->size(), content.size());
}

std::string DataManager::GetAllTableInfo(const std::string& key) {
    if (!HasTable()) return {};
    const CSVDataObject* row = _table->GetDataObject(key);
    // A missing row has been logged by the lookup, so here it just becomes an empty text.
    return row ? row->ToString() : std::string();
}

std::string DataManager::GetItemTableInfo(const std::string& key, const std::string& item) {
    if (!HasTable()) return {};
    const CSVDataObject* row = _table->GetDataObject(key);
    return row ? row->GetValue(item) : std::string();
}

void DataManager::SetItemTableInfo(const std::string& key, const std::string& item,
                                   const std::string& newValue) {
    // A refused value leaves the row unchanged and the save still runs. Without a table the edit
    // is skipped and Save logs the reason.
    if (_table)
        if (CSVDataObject* row = _table->GetDataObject(key)) row->SetKey(item, newValue);
    Save();
}

void DataManager::AddItemTableInfo() {
    // The header given here must match the table's signature, so a table with other columns
    // refuses the row; so does one that still holds "1005".
    if (_table)
        _table->AddDataObject(
            "1005", CSVDataObject("1005", {{"姓名", "hahaha"}, {"年龄", "250"}, {"性别", "随便吧"}},
                                  {"编号", "姓名", "年龄", "性别"}));
    Save();
}

void DataManager::DeleteAllTableInfo() {
    // The header survives, so Save writes a file with just the column names.
    if (_table) _table->DeleteAllDataObject();
    Save();
}

void DataManager::DeleteItemTableInfo(const std::string& key) {
    if (_table) _table->DeleteDataObject(key);
    Save();
}
