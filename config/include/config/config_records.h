/*
 * Gives each design table a plain aggregate struct whose static Fields() ties a text name to a
 * member pointer for every field. RecordType wraps that list as ConfigFieldInfo setters, and
 * ConfigUtils::FillRecord uses them to store cell j into field j. UniqueID then yields the key,
 * which ConfigKeyHash lets hashed containers use. The assertions at the end tie each list to its
 * struct, so a new field needs both a member and a Describe entry at the same position.
 */
#pragma once
// The shell's five design tables as records. Each table's file (or bundle asset) is named after
// its record (Name); cells of the delimited format fill the fields in the order listed, JSON
// members fill them by name. Every record has a unique key, UniqueID: the id as a 32-bit int,
// for the language table the text key as a string. An int key and a string holding the same
// digits are different keys.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "config/lang.h"
#include "config/record_fields.h"

namespace EditorTools {

using Veltra::Describe;
using Veltra::ListArray;

// A record's key: a boxed int or a string.
using ConfigKey = std::variant<int32_t, std::string>;

// Works because both alternatives are hashable. Should an int and a string ever hash alike,
// variant equality still separates them, since it compares the held alternative first.
struct ConfigKeyHash {
  std::size_t operator()(const ConfigKey& key) const noexcept { return std::hash<ConfigKey>{}(key); }
};

// The key as the duplicate-key error line writes it.
std::string ToString(const ConfigKey& key);

// Every configuration record: described fields and a key.
template <class T>
concept IBaseConfig = Veltra::DescribedRecord<T> && requires(const T& record) {
  { record.UniqueID() } -> std::convertible_to<ConfigKey>;
};

struct FBChapterConfig {
  int32_t id = 0;
  // Empty when the row was read outside the editor without a script domain, so test it before
  // calling Value().
  std::optional<Lang> name;
  int32_t num = 0;

  static constexpr std::string_view Name = "FBChapterConfig";
  static constexpr auto Fields() {
    using T = FBChapterConfig;
    // Position decides which cell a member gets: the row "7", "Slime", "1" sets id to 7 and num to
    // 1. Moving an entry means moving the member and the table's column too.
    return std::make_tuple(Describe("id", &T::id), Describe("name", &T::name), Describe("num", &T::num));
  }
  [[nodiscard]] ConfigKey UniqueID() const { return id; }
  friend bool operator==(const FBChapterConfig&, const FBChapterConfig&) = default;
};

struct FBLevelConfig {
  int32_t id = 0;
  int32_t levelType = 0;
  int32_t levelWeight = 0;
  std::string terrain;
  // One cell holds the whole array, split at ';': "5;6" gives {5, 6}, and an empty cell gives an
  // empty array.
  std::vector<int32_t> bossLevelWeight;
  int32_t awardLevel = 0;

  static constexpr std::string_view Name = "FBLevelConfig";
  static constexpr auto Fields() {
    using T = FBLevelConfig;
    return std::make_tuple(Describe("id", &T::id), Describe("levelType", &T::levelType),
                           Describe("levelWeight", &T::levelWeight), Describe("terrain", &T::terrain),
                           Describe("bossLevelWeight", &T::bossLevelWeight), Describe("awardLevel", &T::awardLevel));
  }
  [[nodiscard]] ConfigKey UniqueID() const { return id; }
  friend bool operator==(const FBLevelConfig&, const FBLevelConfig&) = default;
};

struct LanguageConfig {
  std::string id;     // the text key
  std::string zh_cn;  // simplified Chinese
  std::string zh_tw;  // traditional Chinese
  std::string en;
  std::string ja;
  std::string ko;

  static constexpr std::string_view Name = "LanguageConfig";
  static constexpr auto Fields() {
    using T = LanguageConfig;
    return std::make_tuple(Describe("id", &T::id), Describe("zh_cn", &T::zh_cn), Describe("zh_tw", &T::zh_tw),
                           Describe("en", &T::en), Describe("ja", &T::ja), Describe("ko", &T::ko));
  }
  // Copies the string into the key, so the key stays valid after the record is gone.
  [[nodiscard]] ConfigKey UniqueID() const { return id; }
  friend bool operator==(const LanguageConfig&, const LanguageConfig&) = default;
};

struct MonsterConfig {
  int32_t id = 0;
  std::optional<Lang> name;
  int32_t type = 0;
  int32_t inMapType = 0;
  int32_t inMapLevel = 0;
  // Parsed from "True" or "False" in any letter case; a cell of "1" throws ConfigFormatError.
  bool isBoos = false;
  float backArg = 0;
  int32_t extraType = 0;
  std::vector<int32_t> extraArg;
  std::vector<int32_t> sons;
  float scale = 0;
  int32_t color = 0;
  int32_t HP = 0;
  int32_t attack = 0;
  float crit = 0;
  float moveSpeed = 0;
  float attackSpeed = 0;
  float modelRadiu = 0;
  std::string model;
  std::string ai;
  std::vector<int32_t> bullet;

  static constexpr std::string_view Name = "MonsterConfig";
  static constexpr auto Fields() {
    using T = MonsterConfig;
    return std::make_tuple(
        Describe("id", &T::id), Describe("name", &T::name), Describe("type", &T::type),
        Describe("inMapType", &T::inMapType), Describe("inMapLevel", &T::inMapLevel), Describe("isBoos", &T::isBoos),
        Describe("backArg", &T::backArg), Describe("extraType", &T::extraType), Describe("extraArg", &T::extraArg),
        Describe("sons", &T::sons), Describe("scale", &T::scale), Describe("color", &T::color), Describe("HP", &T::HP),
        Describe("attack", &T::attack), Describe("crit", &T::crit), Describe("moveSpeed", &T::moveSpeed),
        Describe("attackSpeed", &T::attackSpeed), Describe("modelRadiu", &T::modelRadiu), Describe("model", &T::model),
        Describe("ai", &T::ai), Describe("bullet", &T::bullet));
  }
  [[nodiscard]] ConfigKey UniqueID() const { return id; }
  // Floats compare exactly, so a record holding a NaN is unequal even to itself.
  friend bool operator==(const MonsterConfig&, const MonsterConfig&) = default;
};

struct ThingConfig {
  int32_t id = 0;
  std::optional<Lang> name;
  int32_t inMapType = 0;
  int32_t inMapLevel = 0;
  // Comes after the two inMap fields here but before them in MonsterConfig, so columns can't be
  // copied between the two tables unchanged.
  int32_t type = 0;
  bool isObstacle = false;
  float stayTime = 0;
  // Two-level cell: ';' separates the arrays and '_' their numbers, so "1_2_3;4_5" gives {{1, 2,
  // 3}, {4, 5}}.
  ListArray listArgs;
  int32_t intArg = 0;
  // Split at ';' only, so "0.5;2" gives {0.5, 2}. A trailing ';' adds an empty piece, which is
  // also passed to GetValue.
  std::vector<float> args;
  std::vector<float> argsExtra;
  int32_t HP = 0;
  int32_t attack = 0;
  float crit = 0;
  float miss = 0;
  std::string model;
  int32_t dropGold = 0;
  ListArray dropItems;
  ListArray dropWarItems;

  static constexpr std::string_view Name = "ThingConfig";
  static constexpr auto Fields() {
    using T = ThingConfig;
    return std::make_tuple(
        Describe("id", &T::id), Describe("name", &T::name), Describe("inMapType", &T::inMapType),
        Describe("inMapLevel", &T::inMapLevel), Describe("type", &T::type), Describe("isObstacle", &T::isObstacle),
        Describe("stayTime", &T::stayTime), Describe("listArgs", &T::listArgs), Describe("intArg", &T::intArg),
        Describe("args", &T::args), Describe("argsExtra", &T::argsExtra), Describe("HP", &T::HP),
        Describe("attack", &T::attack), Describe("crit", &T::crit), Describe("miss", &T::miss),
        Describe("model", &T::model), Describe("dropGold", &T::dropGold), Describe("dropItems", &T::dropItems),
        Describe("dropWarItems", &T::dropWarItems));
  }
  [[nodiscard]] ConfigKey UniqueID() const { return id; }
  friend bool operator==(const ThingConfig&, const ThingConfig&) = default;
};

// Compares the number of initialisers the aggregate takes with the number of entries, then checks
// that member addresses rise. The text names are not compared with the members, so a misspelt one
// still compiles.
static_assert(Veltra::DescribesEveryField<FBChapterConfig>());
static_assert(Veltra::DescribesEveryField<FBLevelConfig>());
static_assert(Veltra::DescribesEveryField<LanguageConfig>());
static_assert(Veltra::DescribesEveryField<MonsterConfig>());
static_assert(Veltra::DescribesEveryField<ThingConfig>());

}  // namespace EditorTools
