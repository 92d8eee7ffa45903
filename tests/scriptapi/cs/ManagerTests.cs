// The shell's managers from scripts (managers_test.cpp): loads from the sample bundles awaited as
// tasks, screens loaded into UI nodes, the update screen closed, the settings read.
using System;
using System.Collections.Generic;
using Engine;
using Veltra;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    public static class ManagerTests
    {
        static string note = "";
        static SceneObject loaded;

        public static string Note() { return note; }

        public static SceneObject Loaded() { return loaded; }

        public static async CTask LoadAssetsOfEachKind()
        {
            SpriteAtlas atlas = await Mgr.Assetbundle.LoadSpriteAtlas("Common");
            Texture texture = await Mgr.Assetbundle.LoadAsset<Texture>("UIAtlas/Common.texture", "Common");
            TextAsset table = await Mgr.Assetbundle.LoadAsset<TextAsset>("Data/Config", "MonsterConfig");
            DataAsset level = await Mgr.Assetbundle.LoadAsset<DataAsset>("Data/MapSetting/FB/Level3.asset", "Level3");
            ObjectTemplate root = await Mgr.Assetbundle.LoadAsset<ObjectTemplate>("UI/UIRoot.prefab", "UIRoot");
            TextAsset missing = await Mgr.Assetbundle.LoadAsset<TextAsset>("Data/Config", "NoSuchTable");
            SceneObject copy = SceneObject.Instantiate(root, SceneObject.Create("Holder").Transform);
            note = atlas.Tag + " [" + string.Join(",", atlas.SpriteNames) + "]; " + texture.Width + "x" + texture.Height +
                   "; " + table.Name + " " + table.Text.Contains("Monster_Slime") + "; " + level.Name + "; missing " +
                   (missing == null) + "; " + copy.Name + " under " + copy.Transform.Parent.SceneObject.Name;
        }

        public static async CTask LoadPrefab(string path)
        {
            loaded = await Mgr.Assetbundle.LoadPrefab(path);
            note = loaded.Name;
        }

        // A failing load stops the whole tree: neither the rest of the body nor a catch around the
        // await runs.
        public static async CTask LoadMissingPrefab()
        {
            try
            {
                await Mgr.Assetbundle.LoadPrefab("UI/NoSuchPanel");
                note = "went on";
            }
            catch (Exception exception)
            {
                note = "caught " + exception.Message;
            }
        }

        public static void LoadAbstractAsset()
        {
            Mgr.Assetbundle.LoadAsset<Asset>("Data/Config", "MonsterConfig");
        }

        public static async CTask LoadSceneWithProgress()
        {
            List<float> progress = new List<float>();
            await Mgr.Assetbundle.LoadScene("Level/Battle", true, value => progress.Add(value));
            note = "last " + progress[progress.Count - 1] + " after " + progress.Count + ", root " + (SceneObject.Find("BattleRoot") != null);
        }

        // What a game's first screen does: the update screen goes while the panel loads.
        public static async CTask OpenPanel(string uiPath, string uiNode)
        {
            _ = Mgr.VersionCheck.Close();
            loaded = await Mgr.UI.LoadUI(uiPath, uiNode);
            note = loaded.Name + " in " + loaded.Transform.Parent.SceneObject.Name + " of " + Mgr.UI.UIRoot.SceneObject.Name +
                   " on " + Mgr.UI.canvas.SceneObject.Name;
        }

        public static async CTask CloseScreen()
        {
            await Mgr.VersionCheck.Close();
            note = "closed";
        }

        public static async CTask CheckRemoteUpdate()
        {
            bool forced = await Mgr.VersionCheck.CheckRemoteUpdate();
            note = "forced " + forced;
        }

        public static void RefreshLang()
        {
            Mgr.UI.RefreshLang();
        }

        public static string Settings()
        {
            return AppSetting.PlatformName + " " + AppSetting.PlatformType + " " + AppSetting.HTTPServerURL + " login " +
                   (AppSetting.HTTPLoginURL ?? "none") + " release " + AppSetting.IsRelease + " resources " +
                   Mgr.VersionCheck.ResVersion;
        }
    }
}
