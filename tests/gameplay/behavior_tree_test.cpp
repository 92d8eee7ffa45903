// Behaviour-tree assets written as bundle sources, built by veltra-bundle and loaded back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bundle_support.h"
#include "gameplay/behavior_tree.h"

namespace Engine::Testing {
namespace {

using BehaviorTree::BTNodeType;
using ::testing::HasSubstr;

// A node as it stands below a root: isRootNode is true at construction and has to be cleared. The
// script arguments stay null unless the caller sets them.
BTNodeValue Node(BTNodeType type, std::string script = "") {
  BTNodeValue node;
  node.isRootNode = false;
  node.NodeType = type;
  node.scriptName = std::move(script);
  return node;
}

// A root with a guarded attack sequence and a watching monitor, every field off its default.
BTNodeValue MonsterTree() {
  BTNodeValue near = Node(BTNodeType::Condition, "IsPlayerNear");
  near.sacriptArgs = std::vector<float>{3.5f, -1};
  BTNodeValue attack = Node(BTNodeType::Action, "Attack");
  attack.sacriptArgs = std::vector<float>{};
  attack.isRelease = true;
  BTNodeValue sequence = Node(BTNodeType::Sequence);
  // The braces copy both nodes, so near and attack must be complete by now; later changes to them
  // would not reach the tree.
  sequence.childNodeList = {near, attack};
  sequence.position = {120, 40, 80, 60};
  BTNodeValue root;
  root.NodeType = BTNodeType::ActiveSelector;
  root.childNodeList = {sequence, Node(BTNodeType::Moniter, "Watch")};
  return root;
}

class BehaviorTreeTest : public BundleSourceTest {};

TEST_F(BehaviorTreeTest, ATreeComesBackFromItsBundleAsItWasWritten) {
  const BTNodeValue tree = MonsterTree();
  const nlohmann::json record = BTNodeAsset::Record(tree);
  // Child 1 is the Moniter node, whose stored number is 6. Reordering the enum would change what
  // existing assets mean.
  EXPECT_EQ(record["nodeValue"]["childNodeList"][1]["NodeType"], 6) << "node types are stored as their numbers";
  EXPECT_TRUE(record["nodeValue"]["sacriptArgs"].is_null());
  Source("Data/BT/Monster.asset", record.dump(2));
  Source("Data/BT/Empty.asset", R"({ "class": "BTNodeAsset", "nodeValue": { "childNodeList": [ {} ] } })");
  BuildBundles();

  // Bundles exist once the tool has run, so loading has to follow BuildBundles, which in turn must
  // follow the last Source.
  AssetBundle* bundle = LoadBuilt("Data/BT/Monster.asset");
  ASSERT_NE(bundle, nullptr);
  auto* asset = bundle->LoadAsset<BTNodeAsset>("Monster");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->nodeValue, tree);
  const BTNodeValue& sequence = asset->nodeValue.childNodeList[0];
  EXPECT_EQ(sequence.childNodeList[0].scriptName, "IsPlayerNear");
  EXPECT_EQ(sequence.childNodeList[0].sacriptArgs, (std::vector<float>{3.5f, -1}));
  EXPECT_EQ(sequence.childNodeList[1].sacriptArgs, std::vector<float>{}) << "an empty array is not null";

  // Fields a node leaves out keep their values at construction.
  auto* empty = AssetAs<BTNodeAsset>(LoadBuilt("Data/BT/Empty.asset")->LoadAsset<DataAsset>("Empty"));
  // This asset was loaded as a plain DataAsset and then narrowed, while the one above was asked
  // for by its own class; both ways must yield the tree.
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->nodeValue.childNodeList.size(), 1u);
  const BTNodeValue& child = empty->nodeValue.childNodeList[0];
  EXPECT_TRUE(child.isRootNode);
  EXPECT_EQ(child.NodeType, BTNodeType::Selector);
  EXPECT_EQ(child.scriptName, "");
  EXPECT_FALSE(child.sacriptArgs.has_value());
  EXPECT_EQ(child.position, (Rect{400, 5, 100, 100}));
  EXPECT_FALSE(child.isRelease);
}

TEST_F(BehaviorTreeTest, ABadNodeFailsItsLoadAndOtherClassesStayPlainData) {
  // The highest node type is 8, so 9 is the first number out of range.
  Source("Data/BT/Broken.asset", R"({ "class": "BTNodeAsset", "nodeValue": { "childNodeList": [ { "NodeType": 9 } ] } })");
  Source("Data/BT/Loose.asset", R"({ "class": "Unregistered", "nodeValue": {} })");
  BuildBundles();
  // Started after the build, so the first captured error comes from loading.
  LogCapture log;
  // The bundle itself still opens; it is the asset inside that comes back null instead of as a
  // tree with a bad node.
  EXPECT_EQ(LoadBuilt("Data/BT/Broken.asset")->LoadAsset<DataAsset>("Broken"), nullptr);
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_THAT(log.Errors()[0], HasSubstr("\"NodeType\" must be a node type from 0 to 8"));

  DataAsset* loose = LoadBuilt("Data/BT/Loose.asset")->LoadAsset<DataAsset>("Loose");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(AssetAs<BTNodeAsset>(loose), nullptr) << "a plain data asset is no tree";
  // A class name nobody registered is not an error, and the asset's JSON stays readable in full.
  EXPECT_EQ(loose->Data()["class"], "Unregistered");
}

}  // namespace
}  // namespace Engine::Testing
