#pragma once
// The shell's five design tables, read from text into dictionaries keyed by each record's
// UniqueID, with monsters and things grouped by map type and map level.
//
// Two places to read from: inside the engine's editor, Initialize reads every table at once from
// the project's asset folder ("Assets/GameRes/BundleRes/Data/Config/<Name>.txt", against the
// working directory); at run time ReloadConfig and readConfigV read one table from the
// configuration bundle "Data/Config" (asset <Name>):
//
//   Tasks::CTask<> reload = config.ReloadConfig(config.dicMonster);
//   co_await reload;
//
// Formats (IsCSV): delimited lines with cells separated by "∴" (true), or one JSON array of
// objects whose members are named after the fields (false, the default). A Lang field is its text
// key in both. A leading UTF-8 byte order mark is skipped.
//
// Reported, not raised: an empty or missing bundle table ("配置文件不存在" + name) and a duplicate
// key ("表[{0}]中有相同键({1})"; the first record with a key stays). Raised: a missing file in the
// editor folder (std::filesystem::filesystem_error), a row with too few cells (std::out_of_range)
// and a cell or JSON value that does not parse (Veltra::ConfigFormatError), each naming the
// table, the row and the field; the records before the bad row stay. In the bundle reads these
// stop the task's tree. Main thread only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "assets/assetbundle_mgr.h"
#include "config/config_records.h"
#include "config/config_utils.h"
#include "config/table_text.h"
#include "engine/assets/asset_types.h"
#include "shell/app_setting.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"

namespace EditorTools {

// A table's records by key, in the order they were added.
template <class T>
using ConfigDictionary = tsl::ordered_map<ConfigKey, T, ConfigKeyHash>;
// Records by map type, then by map level, in the order they were met.
template <class T>
using MapGrouping = tsl::ordered_map<int32_t, tsl::ordered_map<int32_t, std::vector<T>>>;

class ConfigMgr {
 public:
  static constexpr std::string_view MissingTableError = "配置文件不存在";
  static constexpr std::string_view DuplicateKeyError = "表[{0}]中有相同键({1})";

  bool IsCSV = false;
  ConfigDictionary<FBChapterConfig> dicFBChapter;
  ConfigDictionary<FBLevelConfig> dicFBLevel;
  ConfigDictionary<LanguageConfig> dicLanguage;
  ConfigDictionary<MonsterConfig> dicMonster;
  ConfigDictionary<ThingConfig> dicThing;
  MapGrouping<MonsterConfig> dicMonsterTypeList;
  MapGrouping<ThingConfig> dicThingTypeList;
  int32_t loadCount = 0;    // editor table reads started
  int32_t loadedCount = 0;  // editor table reads finished
  // The cell separator of the delimited format, U+2234, and its UTF-8 form.
  static constexpr char32_t splitFieldChar = U'\u2234';
  static constexpr std::string_view splitFieldText = "\xE2\x88\xB4";
  std::string configAssetbundle = ConfigBundleName();

  // Every table from the editor folder, then both groupings.
  void Initialize();
  // Table T from the editor folder into `source`.
  template <IBaseConfig T>
  void readConfig(ConfigDictionary<T>& source);
  // Table T from the configuration bundle into `source`; the counters are not touched.
  template <IBaseConfig T>
  Veltra::Tasks::CTask<> ReloadConfig(ConfigDictionary<T>& source);
  // The first record of table T in the bundle; none for a missing or empty table.
  template <IBaseConfig T>
  Veltra::Tasks::CTask<std::optional<T>> readConfigV();

  void customRead();
  void readMonster();
  void readThing();

  // Completes once every editor read that started has finished. An editor read that failed never
  // finishes, so the wait then fails instead, with the failed read's error, rather than waiting
  // for ever.
  Veltra::Tasks::CTask<> waitLoadComplate();

  // "Assets/GameRes/BundleRes/Data/Config/<name>.txt".
  static std::string EditorTablePath(std::string_view name);

 private:
  static std::string ConfigBundleName();
  // The editor folder's table text; throws std::filesystem::filesystem_error when there is no file.
  static std::string ReadEditorTable(std::string_view name);
  static void LogMissingTable(std::string_view name);
  static void LogDuplicateKey(std::string_view name, const ConfigKey& key);
  // The text without a leading UTF-8 byte order mark.
  static std::string_view WithoutByteOrderMark(std::string_view text);
  // Reads a delimited row into a record; errors name the table and the row.
  template <IBaseConfig T>
  static T ReadRow(int row, Veltra::ConfigUtils::Cells cells);
  // Every element of a JSON array into a record made by `next`; errors name the table, the element
  // and the field.
  static void ReadJsonRecords(std::string_view text, std::string_view table, const Veltra::ObjectMetadata& metadata,
                              const std::function<void*()>& next);
  template <IBaseConfig T>
  static std::vector<T> ReadJsonTable(std::string_view text);
  // Adds each record of the table text to `source`, first record of a key winning.
  template <IBaseConfig T>
  void ParseTable(std::string_view text, ConfigDictionary<T>& source) const;
  template <IBaseConfig T>
  static void AddRecord(ConfigDictionary<T>& source, T record);
  template <IBaseConfig T>
  static Veltra::Tasks::CTask<Engine::Ref<Engine::TextAsset>> LoadTable(std::string bundle);
  template <class T>
  static void Group(const ConfigDictionary<T>& records, MapGrouping<T>& grouping);

  std::string m_failedRead;  // the first editor read that raised, with its error
};

// [SECTION] Templates.

template <IBaseConfig T>
void ConfigMgr::readConfig(ConfigDictionary<T>& source) {
  ++loadCount;
  source.clear();
  try {
    const std::string text = ReadEditorTable(T::Name);
    if (text.empty()) {
      LogMissingTable(T::Name);
    } else {
      ParseTable<T>(text, source);
    }
  } catch (const std::exception& error) {
    if (m_failedRead.empty()) m_failedRead = std::string(T::Name) + ": " + error.what();
    throw;
  }
  ++loadedCount;
}

template <IBaseConfig T>
Veltra::Tasks::CTask<> ConfigMgr::ReloadConfig(ConfigDictionary<T>& source) {
  source.clear();
  Veltra::Tasks::CTask<Engine::Ref<Engine::TextAsset>> load = LoadTable<T>(configAssetbundle);
  Engine::Ref<Engine::TextAsset> asset = co_await load;
  if (!asset || asset->Text().empty()) {
    LogMissingTable(T::Name);
    co_return;
  }
  ParseTable<T>(asset->Text(), source);
}

template <IBaseConfig T>
Veltra::Tasks::CTask<std::optional<T>> ConfigMgr::readConfigV() {
  Veltra::Tasks::CTask<Engine::Ref<Engine::TextAsset>> load = LoadTable<T>(configAssetbundle);
  Engine::Ref<Engine::TextAsset> asset = co_await load;
  if (!asset || asset->Text().empty()) {
    LogMissingTable(T::Name);
    co_return std::nullopt;
  }
  const std::string_view text = WithoutByteOrderMark(asset->Text());
  std::optional<T> first;
  if (IsCSV) {
    std::vector<std::string_view> cells;
    SplitTableLine(FirstTableLine(text), splitFieldText, cells);
    first = ReadRow<T>(1, cells);
  } else {
    std::vector<T> records = ReadJsonTable<T>(text);
    if (!records.empty()) first = std::move(records.front());
  }
  co_return first;
}

template <IBaseConfig T>
Veltra::Tasks::CTask<Engine::Ref<Engine::TextAsset>> ConfigMgr::LoadTable(std::string bundle) {
  return Veltra::Mgr::Assetbundle->LoadAsset<Engine::TextAsset>(std::move(bundle), std::string(T::Name));
}

template <IBaseConfig T>
T ConfigMgr::ReadRow(int row, Veltra::ConfigUtils::Cells cells) {
  const auto where = [row] { return std::string(T::Name) + ", row " + std::to_string(row) + ": "; };
  try {
    return Veltra::ConfigUtils::ToObjectWithEditor<T>(cells);
  } catch (const std::out_of_range& error) {
    throw std::out_of_range(where() + error.what());
  } catch (const Veltra::ConfigFormatError& error) {
    throw Veltra::ConfigFormatError(where() + error.what());
  }
}

template <IBaseConfig T>
std::vector<T> ConfigMgr::ReadJsonTable(std::string_view text) {
  std::vector<T> records;
  ReadJsonRecords(text, T::Name, Veltra::ConfigUtils::Metadata(Veltra::RecordType<T>::Instance()),
                  [&records]() -> void* { return &records.emplace_back(); });
  return records;
}

template <IBaseConfig T>
void ConfigMgr::ParseTable(std::string_view text, ConfigDictionary<T>& source) const {
  text = WithoutByteOrderMark(text);
  if (IsCSV) {
    ForEachTableRow(text, splitFieldText,
                    [&source](int row, Veltra::ConfigUtils::Cells cells) { AddRecord(source, ReadRow<T>(row, cells)); });
  } else {
    for (T& record : ReadJsonTable<T>(text)) AddRecord(source, std::move(record));
  }
}

template <IBaseConfig T>
void ConfigMgr::AddRecord(ConfigDictionary<T>& source, T record) {
  ConfigKey key = record.UniqueID();
  if (source.count(key) != 0) {
    LogDuplicateKey(T::Name, key);
    return;
  }
  source.emplace(std::move(key), std::move(record));
}

template <class T>
void ConfigMgr::Group(const ConfigDictionary<T>& records, MapGrouping<T>& grouping) {
  grouping.clear();
  for (const auto& [key, record] : records) grouping[record.inMapType][record.inMapLevel].push_back(record);
}

}  // namespace EditorTools
