/*
 * Runs DataManager against a temporary data folder, where it reads a table from Load and writes it
 * to Save. The manager loads when it is created, so a test calls WriteLoad first and Create
 * second, then compares the saved file with exact text. The data folder is a process-wide setting:
 * SetUp redirects it and TearDown puts the old one back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/data_manager.h"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/world.h"

namespace {

namespace fs = std::filesystem;

class DataManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = engine::DataDir();
        // The process id and test name keep parallel runs apart, and the removal below clears what
        // an earlier run with the same id may have left.
        dir_ = fs::temp_directory_path() /
               ("herocity_data_" + std::to_string(::getpid()) + "_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        engine::SetDataDir(dir_);
    }
    void TearDown() override {
        // The world goes first, while the data folder is still the temporary one, so nothing its
        // objects do on the way out can reach the previous folder.
        world_.Shutdown();
        engine::SetDataDir(previous_);
        fs::remove_all(dir_);
    }
    void WriteLoad(const std::string& name, const std::string& text) {
        fs::create_directories(dir_ / "Load");
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(engine::WriteFileAtomic(dir_ / "Load" / name, text));
    }
    std::string Saved(const std::string& name = "TestTable.csv") {
        // The marker text tells an absent file from an empty one.
        return engine::ReadFileText(dir_ / "Save" / name).value_or("<missing>");
    }
    // A manager whose authored file name is set before it is created.
    DataManager* Create(const std::string& fileName = "TestTable") {
        engine::SceneObject* object = world_.CreateObject("DataManager");
        // While the object is inactive, the added component does not start, which leaves time to
        // set the file name before the load.
        object->SetActive(false);
        auto* manager = object->AddComponent<DataManager>();
        manager->_fileName = fileName;
        object->SetActive(true);
        return manager;
    }

    fs::path dir_;
    engine::World world_;

  private:
    fs::path previous_;
};

TEST_F(DataManagerTest, LoadsOnCreationAndSavesAfterEveryChange) {
    WriteLoad("TestTable.csv", "\xEF\xBB\xBF编号, 姓名,年龄,性别\r\n1001, 张三 ,20,男\r\n");
    engine::LogCapture log;
    DataManager* manager = Create();
    // The byte order mark, the space before a key and the carriage returns are gone. The final
    // line break stays because it stands for a row with an empty key, which is also why the log
    // counts 2 rows.
    const std::string loaded = "编号,姓名,年龄,性别\n1001,张三,20,男\n";
    EXPECT_EQ(manager->svc, loaded);
    // The log gives sizes: a table's text can be large.
    const std::string sizes = ": 2 rows, " + std::to_string(loaded.size()) + " bytes";
    EXPECT_TRUE(log.Contains("获取到数据" + sizes));
    EXPECT_TRUE(log.Contains("未找到路径, 已自动创建"));
    EXPECT_TRUE(log.Contains("保存到数据" + sizes));
    EXPECT_FALSE(log.Contains("张三"));
    EXPECT_EQ(Saved(), loaded);

    EXPECT_EQ(manager->GetItemTableInfo("1001", "姓名"), "张三");
    EXPECT_EQ(manager->GetAllTableInfo("1001"), "姓名: 张三.  年龄: 20.  性别: 男.  ");
    manager->SetItemTableInfo("1001", "年龄", "21");
    EXPECT_EQ(Saved(), "编号,姓名,年龄,性别\n1001,张三,21,男\n");
    // Deleting the empty key removes that last row, and with it the trailing line break in the
    // saved file.
    manager->DeleteItemTableInfo("");
    EXPECT_EQ(Saved(), "编号,姓名,年龄,性别\n1001,张三,21,男");
}

TEST_F(DataManagerTest, SampleRowNeedsTheSampleHeaderExactly) {
    WriteLoad("TestTable.csv", "编号,姓名,年龄,性别\n1001,a,1,b");
    DataManager* manager = Create();
    manager->AddItemTableInfo();
    EXPECT_EQ(Saved(), "编号,姓名,年龄,性别\n1001,a,1,b\n1005,hahaha,250,随便吧");
    manager->DeleteAllTableInfo();
    EXPECT_EQ(Saved(), "编号,姓名,年龄,性别");

    // The space before the second key stays in the table's signature, so the sample row no longer
    // matches, although the saved header looks the same as the first table's.
    WriteLoad("Other.csv", "编号, 姓名,年龄,性别\n1001,a,1,b");
    DataManager* other = Create("Other");
    engine::LogCapture log;
    other->AddItemTableInfo();
    EXPECT_TRUE(log.Contains("所设对象的的签名与表的签名不同！设置失败！"));
    EXPECT_EQ(Saved("Other.csv"), "编号,姓名,年龄,性别\n1001,a,1,b");
}

TEST_F(DataManagerTest, ReloadingTextThatIsNotATableKeepsTheTableInHand) {
    WriteLoad("TestTable.csv", "id,name\n1,a");
    DataManager* manager = Create();
    WriteLoad("TestTable.csv", "");
    engine::LogCapture log;
    manager->Load();
    EXPECT_TRUE(log.Contains("The csv file is not csv table format."));
    EXPECT_EQ(manager->svc, "id,name\n1,a");
    // Changing a cell after the failed reload shows that the old table is still live, not just its
    // text in svc.
    manager->SetItemTableInfo("1", "name", "b");
    EXPECT_EQ(Saved(), "id,name\n1,b");
}

TEST_F(DataManagerTest, MissingFolderOrTableWritesNothing) {
    {
        engine::LogCapture log;
        DataManager* manager = Create();
        // Without the folder, the message names the folder with its trailing slash; once the
        // folder exists, it names the file.
        EXPECT_TRUE(
            log.Contains("The file not be found in this path. path:" + (dir_ / "Load/").string()));
        EXPECT_TRUE(log.Contains("The table is null."));
        EXPECT_EQ(manager->GetItemTableInfo("1", "a"), "");
    }
    fs::create_directories(dir_ / "Load");
    engine::LogCapture log;
    Create();
    EXPECT_TRUE(log.Contains("The file not be found in this path. path:" +
                             (dir_ / "Load" / "TestTable.csv").string()));
    EXPECT_FALSE(fs::exists(dir_ / "Save"));
}

TEST_F(DataManagerTest, FileNamesThatLeaveTheFoldersAreRefused) {
    WriteLoad("TestTable.csv", "a,b\n1,2");
    // Joined to Load, "../TestTable" would land in the data folder itself, and an absolute path
    // would replace the folder altogether.
    for (const char* name : {"../TestTable", "sub/TestTable", "..", "", "/tmp/TestTable"}) {
        engine::LogCapture log;
        Create(name);
        EXPECT_TRUE(log.Contains("is not a plain file name.")) << name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "TestTable.csv"));
    EXPECT_FALSE(fs::exists(dir_ / "Save"));
}

}  // namespace
