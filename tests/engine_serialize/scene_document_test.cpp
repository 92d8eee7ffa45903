// Scene documents: reading them, the errors of bad ones, and loading them into the scene manager
// with reflected component fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/serialize/component_registry.h"
#include "engine/serialize/scene_document.h"
#include "engine_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A component with one field of every reflected kind. OnCreate notes what it could see then.
enum class Mode { Off = 0, Top = 2 };

// The defaults differ from the values in kStartScene, so a field that was read can be told from
// one left alone: Level is 1 here and 7 there.
class Settings : public Component {
 public:
  bool ReleaseTest = true;
  Mode Kind = Mode::Off;
  int Level = 1;
  float Speed = 1.5f;
  std::string Title = "default";
  Vector2 Offset{1, 1};
  Vector3 Target{2, 2, 2};
  Color Tint = Color::White();

  // Written only in OnCreate. No document here sets Level to -1, so that value means the component
  // has not started.
  int levelAtCreate = -1;
  bool sawLaterObject = false;
  // A counter and not a flag, so that a second start would show.
  int creates = 0;

 protected:
  void OnCreate() override {
    ++creates;
    levelAtCreate = Level;
    // Later comes after Main in kStartScene, so finding it from Main's component shows that the
    // objects were all made before the first start.
    sawLaterObject = SceneObject::Find("Later") != nullptr;
  }
};

// Has no fields. It is there to be found by type, on an object or as the target of a Ref<Marker>.
class Marker : public Component {};

// Array fields and references to objects of the same tree.
class Rig : public Component {
 public:
  std::vector<float> Weights;
  Ref<SceneObject> Hand;
  // References to components are written in a document as the path of the object that carries
  // them. One that cannot be resolved keeps its place in the list as null.
  std::vector<Ref<Marker>> Markers;
  bool handSetAtCreate = false;

 protected:
  // A Ref converts to true when it has a target, so this notes whether Hand was resolved before
  // the start.
  void OnCreate() override { handSetAtCreate = static_cast<bool>(Hand); }
};

void RegisterTypes() {
  // The string given to Register is what a document writes under "type", and the Field names are
  // its keys under "fields". Renaming either breaks the documents below, even if the C++ members
  // keep their names.
  ComponentRegistry::Register<Settings>("Test.Settings")
      .Field("ReleaseTest", &Settings::ReleaseTest)
      .Field("Level", &Settings::Level)
      .Field("Speed", &Settings::Speed)
      .Field("Title", &Settings::Title)
      .Field("Offset", &Settings::Offset)
      .Field("Target", &Settings::Target)
      .Field("Tint", &Settings::Tint)
      .Field("Kind", &Settings::Kind);
  // A type without fields still has to be registered, or a document that names it gets an error
  // and no component.
  ComponentRegistry::Register<Marker>("Test.Marker");
  ComponentRegistry::Register<Rig>("Test.Rig").Field("Weights", &Rig::Weights).Field("Hand", &Rig::Hand).Field("Markers", &Rig::Markers);
}

// Main is moved, turned and scaled so that Child's world position tests all three at once. "Speed"
// is a whole number given to a float field, and "NotAField" matches no registered field, yet the
// load must go on. Later has to stay behind Main, because Settings looks for it when it starts.
constexpr std::string_view kStartScene = R"({
  "name": "Start",
  "objects": [
    { "name": "Main", "layer": 5,
      "position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1],
      "components": [
        { "type": "Test.Settings",
          "fields": { "ReleaseTest": false, "Level": 7, "Speed": 3, "Title": "hello",
                      "Offset": [0.5, -1], "Target": [4, 5, 6], "Tint": [1, 0, 0, 0.5], "Kind": 2,
                      "NotAField": 12 } },
        { "type": "Test.Marker" }
      ],
      "children": [ { "name": "Child", "position": [1, 0, 0] } ] },
    { "name": "Later" }
  ]
})";

class SceneDocumentTest : public Testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Registration has to come before a document is built, since a type name that is not
    // registered is skipped with an error.
    RegisterTypes();
  }

  // Gives LoadFile a real file to read and returns its path, which the error tests then look for
  // in the messages.
  std::filesystem::path Write(std::string_view name, std::string_view text) {
    const std::filesystem::path path = PackageDir() / name;
    Testing::WriteFile(path, text);
    return path;
  }
};

TEST_F(SceneDocumentTest, LoadsObjectsWithTheirPlacementAndFields) {
  const SceneDocument document = SceneDocument::LoadFile(Write("Start.json", kStartScene));
  Scene& scene = document.Load(SceneLoadMode::Single);

  EXPECT_EQ(scene.Name(), "Start");
  EXPECT_EQ(&SceneManager::ActiveScene(), &scene);
  // Checked with ASSERT because the next line indexes the list.
  ASSERT_EQ(scene.RootObjects().size(), 2u);
  SceneObject* main = scene.RootObjects()[0];
  EXPECT_EQ(main->Name(), "Main");
  EXPECT_EQ(main->Layer(), 5);
  EXPECT_EQ(main->GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(main->GetTransform().LocalScale(), (Vector3{2, 2, 1}));
  // The child's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2,
  // 0) and added to the parent's (1, 2, 3), which gives (1, 4, 3). The turn is not exact in
  // floats, hence the tolerance.
  const Vector3 childPosition = main->Child(0)->GetTransform().Position();
  EXPECT_NEAR(childPosition.x, 1, 1e-5);
  EXPECT_NEAR(childPosition.y, 4, 1e-5) << "the child sits 2 units along the parent's turned x axis";

  const auto* settings = main->GetComponent<Settings>();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->ReleaseTest);
  EXPECT_EQ(settings->Level, 7);
  EXPECT_EQ(settings->Speed, 3);
  EXPECT_EQ(settings->Title, "hello");
  // Exact comparison works because 0.5 and -1 have exact float forms.
  EXPECT_EQ(settings->Offset, (Vector2{0.5f, -1}));
  EXPECT_EQ(settings->Target, (Vector3{4, 5, 6}));
  EXPECT_EQ(settings->Tint, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(settings->Kind, Mode::Top);  // enumerations are written as their numbers
  EXPECT_NE(main->GetComponent<Marker>(), nullptr);
}

TEST_F(SceneDocumentTest, OnCreateRunsOnceTheWholeSceneIsBuiltWithItsFields) {
  SceneDocument::Parse(kStartScene, "inline").Load(SceneLoadMode::Single);
  const auto* settings = SceneObject::Find("Main")->GetComponent<Settings>();
  EXPECT_EQ(settings->creates, 1);
  EXPECT_EQ(settings->levelAtCreate, 7);
  EXPECT_TRUE(settings->sawLaterObject) << "objects after this one in the document already exist";
}

// A mistake inside a component costs only the piece concerned: the unknown component is dropped, a
// mistyped field keeps its default, and the rest is loaded. Errors in a document's shape are
// treated otherwise and refuse the whole document, as BadDocumentTest shows.
TEST_F(SceneDocumentTest, UnknownTypeAndMistypedFieldAreLoggedAndSkipped) {
  Testing::LogCapture log;
  const std::filesystem::path path = Write("Odd.json", R"({ "name": "Odd", "objects": [
    { "name": "Holder", "components": [
      { "type": "Game.Missing", "fields": { "x": 1 } },
      { "type": "Test.Settings", "fields": { "Level": 2.5, "Speed": "fast", "Title": "kept" } } ] } ] })");
  SceneDocument::LoadFile(path).Load(SceneLoadMode::Single);

  SceneObject* holder = SceneObject::Find("Holder");
  ASSERT_NE(holder, nullptr);
  // Only Test.Settings is there; the unknown type leaves no placeholder behind.
  EXPECT_EQ(holder->Components().size(), 1u);
  const auto* settings = holder->GetComponent<Settings>();
  // The 2.5 is neither rounded nor cut to 2; the field keeps its default of 1.
  EXPECT_EQ(settings->Level, 1);
  EXPECT_EQ(settings->Speed, 1.5f);
  // Title comes after two bad fields and is still set, so one failure does not stop the fields
  // that follow.
  EXPECT_EQ(settings->Title, "kept");
  const std::vector<std::string> errors = log.Errors();
  // One error for the dropped component and one for each of the two mistyped fields. ASSERT guards
  // the indexing below.
  ASSERT_EQ(errors.size(), 3u);
  for (const std::string& error : errors) {
    EXPECT_THAT(error, HasSubstr(path.string()));
    EXPECT_THAT(error, HasSubstr("\"Holder\""));
  }
  EXPECT_THAT(errors[0], HasSubstr("unknown component type \"Game.Missing\""));
  EXPECT_THAT(errors[1], HasSubstr("field \"Level\" must be a 32-bit integer"));
  EXPECT_THAT(errors[2], HasSubstr("field \"Speed\" must be a number"));
}

TEST_F(SceneDocumentTest, InactiveObjectsComponentsWaitForActivation) {
  SceneDocument::Parse(R"({ "name": "S", "objects": [
    { "name": "Hidden", "active": false, "components": [ { "type": "Test.Settings" } ] } ] })",
                       "inline")
      .Load(SceneLoadMode::Single);
  SceneObject* hidden = SceneManager::ActiveScene().RootObjects().at(0);
  const auto* settings = hidden->GetComponent<Settings>();
  // The component already exists on the inactive object; only its start is held back, and the same
  // instance starts on activation.
  EXPECT_EQ(settings->creates, 0);
  hidden->SetActive(true);
  EXPECT_EQ(settings->creates, 1);
}

TEST_F(SceneDocumentTest, AdditiveLoadJoinsTheLoadedScenes) {
  Scene& first = SceneDocument::Parse(kStartScene, "first").Load(SceneLoadMode::Single);
  Scene& second = SceneDocument::Parse(R"({ "name": "Extra", "objects": [ { "name": "Extra" } ] })", "second")
                      .Load(SceneLoadMode::Additive);
  // Both scenes stay loaded, in the order of loading, and the active one does not change. A Single
  // load, by contrast, makes its own scene active.
  EXPECT_THAT(SceneManager::LoadedScenes(), ElementsAre(&first, &second));
  EXPECT_EQ(&SceneManager::ActiveScene(), &first);
  // Find also reaches objects outside the active scene, and a loaded object belongs to the scene
  // it came with.
  EXPECT_EQ(&SceneObject::Find("Extra")->OwnerScene(), &second);
}

// Parsing and building are separate steps: ParseObjectRecord turns the JSON of one object into a
// record, and BuildObjectTree makes live objects from it under a given parent, with no scene
// document around them.
TEST_F(SceneDocumentTest, ObjectTreeCanBeBuiltUnderAnExistingObject) {
  SceneObject* holder = SceneObject::Create("holder");
  const ObjectRecord record = ParseObjectRecord(nlohmann::json::parse(R"({ "name": "Copy", "position": [0, 1, 0],
      "components": [ { "type": "Test.Settings", "fields": { "Level": 9 } } ] })"), "template");
  SceneObject* copy = BuildObjectTree(record, SceneManager::ActiveScene(), holder, "template");
  EXPECT_EQ(copy->Parent(), holder);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), (Vector3{0, 1, 0}));
  // Fields are set before the start on this way too, not only when a scene is loaded.
  EXPECT_EQ(copy->GetComponent<Settings>()->levelAtCreate, 9);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The expected problem is only a part of the message.
struct BadDocumentCase {
  const char* name;
  const char* text;
  const char* expectedProblem;
};

// Takes Write and the registered types from the scene fixture, while the parameter interface
// supplies GetParam.
class BadDocumentTest : public SceneDocumentTest, public ::testing::WithParamInterface<BadDocumentCase> {};

TEST_P(BadDocumentTest, IsRefusedWithTheFileNameAndTheSpot) {
  const std::filesystem::path path = Write("Bad.json", GetParam().text);
  // Caught by hand and not with EXPECT_THROW, because the message has to be examined. An exception
  // of another type would not be caught here and fails the test.
  try {
    SceneDocument::LoadFile(path);
    // Reached only when nothing was thrown; without this line an accepted document would pass the
    // test.
    ADD_FAILURE() << "the document was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(path.string()));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().expectedProblem));
  }
}

// The spot is a path of indices counted from 0: objects[0].children[0].children[0] is the first
// grandchild of the first object. These errors come from reading alone, before Load, so the type
// "T" need not be registered for its "fields" to be refused.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BadDocumentTest,
    ::testing::Values(
        BadDocumentCase{"NotJson", R"({ "name": "S", )", "not valid JSON"},
        BadDocumentCase{"NotAnObject", "[]", "must be a JSON object"},
        BadDocumentCase{"NoName", R"({ "objects": [] })", "\"name\" is missing"},
        BadDocumentCase{"ObjectsNotArray", R"({ "name": "S", "objects": {} })", "\"objects\" is missing or not an array"},
        BadDocumentCase{"ObjectWithoutName", R"({ "name": "S", "objects": [ {} ] })", "objects[0]: \"name\" is missing"},
        BadDocumentCase{"ActiveNotBool", R"({ "name": "S", "objects": [ { "name": "A", "active": 1 } ] })",
                        "objects[0]: \"active\" must be true or false"},
        BadDocumentCase{"ShortPosition", R"({ "name": "S", "objects": [ { "name": "A", "position": [1, 2] } ] })",
                        "\"position\" must be an array of 3 numbers"},
        BadDocumentCase{"ComponentWithoutType",
                        R"({ "name": "S", "objects": [ { "name": "A", "components": [ { "fields": {} } ] } ] })",
                        "objects[0].components[0]: \"type\" is missing"},
        BadDocumentCase{"FieldsNotObject",
                        R"({ "name": "S", "objects": [ { "name": "A", "components": [ { "type": "T", "fields": [] } ] } ] })",
                        "\"fields\" must be an object"},
        BadDocumentCase{"BadGrandchild", R"({ "name": "S", "objects": [ { "name": "A", "children": [
                          { "name": "B", "children": [ { "name": 3 } ] } ] } ] })",
                        "objects[0].children[0].children[0]: \"name\" must be a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneDocumentTest, MissingFileIsAnErrorNamingIt) {
  // Only the path is put together; Write is not called, so there is no file to open.
  const std::filesystem::path path = PackageDir() / "Nowhere.json";
  try {
    SceneDocument::LoadFile(path);
    ADD_FAILURE() << "a missing document was read";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(path.string()));
  }
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// Of the Markers, Arm carries the component, Arm/Hand exists but lacks it, and Leg does not exist,
// so one list shows success and both ways to fail.
TEST_F(SceneDocumentTest, ArraysAndReferencesToTheTreeAreSetBeforeOnCreate) {
  Testing::LogCapture log;
  const nlohmann::json document = nlohmann::json::parse(R"({ "name": "Body",
      "components": [ { "type": "Test.Rig", "fields": { "Weights": [0.5, 2], "Hand": "Arm/Hand", "Markers": ["Arm", "Arm/Hand", "Leg"] } } ],
      "children": [ { "name": "Arm", "components": [ { "type": "Test.Marker" } ], "children": [ { "name": "Hand" } ] } ] })");
  SceneObject* body = BuildObjectTree(ParseObjectRecord(document, "rig"), SceneManager::ActiveScene(), nullptr, "rig");
  auto* rig = body->GetComponent<Rig>();
  EXPECT_THAT(rig->Weights, ElementsAre(0.5f, 2.0f));
  EXPECT_EQ(rig->Hand.Get(), body->FindDescendant("Arm/Hand"));
  EXPECT_TRUE(rig->handSetAtCreate);
  // References that failed still take up their slots, so the indices match those in the document.
  ASSERT_EQ(rig->Markers.size(), 3u);
  EXPECT_EQ(rig->Markers[0].Get(), body->FindDescendant("Arm")->GetComponent<Marker>());
  EXPECT_EQ(rig->Markers[1].Get(), nullptr);
  EXPECT_EQ(rig->Markers[2].Get(), nullptr);
  // Each failed entry gives its own error, and the Hand reference, which was resolved, gives none.
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("the object at \"Arm/Hand\" lacks the component"), HasSubstr("no object at \"Leg\"")));

  // Outside an object tree references have nothing to resolve against; a bad array is refused whole.
  Rig loose;
  const ComponentType* type = ComponentRegistry::Find("Test.Rig");
  // As JSON the braces read {"Hand": "Arm", "Weights": [1, "two"]}: a list of pairs that each
  // start with a string becomes an object. The error for Weights comes first, though Hand is
  // written first here.
  EXPECT_THAT(type->ApplyFields(loose, {{"Hand", "Arm"}, {"Weights", {1, "two"}}}),
              ElementsAre(HasSubstr("\"Weights\" must be an array"), HasSubstr("\"Hand\" may refer to other objects")));
  // Even the valid 1 ahead of "two" is not kept.
  EXPECT_TRUE(loose.Weights.empty());
}

}  // namespace
}  // namespace Engine
