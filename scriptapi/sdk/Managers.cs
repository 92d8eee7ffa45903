// The shell's managers and settings as scripts see them: the registry Mgr, the bundle loader, the
// UI manager, the version check, and AppSetting. Loads are tasks: `await` them inside an
// `async CTask` method. A load's shell task starts when it is awaited, as a child of the awaiting
// task; a failure inside it stops the whole tree (the code after the await never runs) and reaches
// the root's stop handler, like every failure of a task.
using System;
using System.Runtime.CompilerServices;
using Engine;
using Veltra.Tasks;

namespace Veltra
{
    public static class Mgr
    {
        static readonly AssetbundleMgr assetbundle = new AssetbundleMgr();
        static readonly UIMgr ui = new UIMgr();
        static readonly VersionCheckMgr versionCheck = new VersionCheckMgr();
        static readonly CTaskMgr task = new CTaskMgr();

        public static AssetbundleMgr Assetbundle
        {
            get { return assetbundle; }
        }

        public static UIMgr UI
        {
            get { return ui; }
        }

        public static VersionCheckMgr VersionCheck
        {
            get { return versionCheck; }
        }

        // The application's task manager (Tasks.cs).
        public static CTaskMgr Task
        {
            get { return task; }
        }
    }

    // Loads assets from bundles. A bundle name is the asset's path below the bundle resource folder,
    // lower-cased, with the bundle extension; asset names keep their letter case. A load that finds
    // nothing ends with null and an error line "加载资源失败:<bundle>  AssName:<asset>".
    public sealed class AssetbundleMgr
    {
        internal AssetbundleMgr() {}

        // The asset `assetName` of type T from the bundle of `assetBundleName` ("UIAtlas/Common.texture").
        public CTask<T> LoadAsset<T>(string assetBundleName, string assetName) where T : Asset
        {
            ulong id;
            IntPtr node = LoadAssetTask(assetBundleName, assetName, typeof(T), out id);
            return new CTask<T>(new RoutineBase(node, id));
        }

        // A new instance of the object template at `assetBundleName` + ".prefab", named by the last
        // part of the path unless `assetName` says otherwise. A template that is missing fails the task.
        public CTask<SceneObject> LoadPrefab(string assetBundleName, string assetName = null)
        {
            ulong id;
            IntPtr node = LoadPrefabTask(assetBundleName, assetName, out id);
            return new CTask<SceneObject>(new RoutineBase(node, id));
        }

        // The atlas at "UIAtlas/<assetBundleName>.spriteatlas".
        public CTask<SpriteAtlas> LoadSpriteAtlas(string assetBundleName)
        {
            ulong id;
            IntPtr node = LoadSpriteAtlasTask(assetBundleName, out id);
            return new CTask<SpriteAtlas>(new RoutineBase(node, id));
        }

        // The material at "Materials/<assetBundleName>.mat".
        public CTask<Material> LoadMaterial(string assetBundleName)
        {
            ulong id;
            IntPtr node = LoadMaterialTask(assetBundleName, out id);
            return new CTask<Material>(new RoutineBase(node, id));
        }

        // Loads the scene at "scene/<sceneName>.scene". With `cbProgress` the task follows the load to
        // its end, calling it with each frame's progress and then with 1; without it the task ends at
        // once, while the scene is still loading.
        public CTask LoadScene(string sceneName, bool isAdditive = false, Action<float> cbProgress = null)
        {
            ulong id;
            IntPtr node = LoadSceneTask(sceneName, isAdditive, cbProgress, out id);
            return new CTask(new RoutineBase(node, id));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr LoadAssetTask(string assetBundleName, string assetName, Type type, out ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr LoadPrefabTask(string assetBundleName, string assetName, out ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr LoadSpriteAtlasTask(string assetBundleName, out ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr LoadMaterialTask(string assetBundleName, out ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr LoadSceneTask(string sceneName, bool isAdditive, Action<float> cbProgress, out ulong id);
    }

    // The UI canvas, the UI root on it with its layers (the UI nodes, named "UI..."), and screens
    // loaded into them.
    public sealed class UIMgr
    {
        internal UIMgr() {}

        // The UI root: the instance of "UI/UIRoot" stretched over the canvas; null before it is loaded.
        public RectTransform UIRoot
        {
            get { return GetUIRoot(); }
        }

        public Canvas canvas
        {
            get { return GetCanvas(); }
        }

        // Loads the screen template "UI/<uiPath>" and completes, a frame later, with its instance
        // stretched over the UI node `uiNode` (the UI root when there is no such node, logged once).
        public CTask<SceneObject> LoadUI(string uiPath, string uiNode)
        {
            ulong id;
            IntPtr node = LoadUITask(uiPath, uiNode, out id);
            return new CTask<SceneObject>(new RoutineBase(node, id));
        }

        // Shows every localized label below the canvas, inactive ones included, in the current language.
        public void RefreshLang()
        {
            RefreshLabels();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern RectTransform GetUIRoot();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Canvas GetCanvas();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr LoadUITask(string uiPath, string uiNode, out ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void RefreshLabels();
    }

    public sealed class VersionCheckMgr
    {
        internal VersionCheckMgr() {}

        // The resource version the game runs on: the version of the manifest the version check
        // accepted, 0 until then.
        public int ResVersion
        {
            get { return GetResVersion(); }
        }

        // Takes the update screen away: fills its bar, fades it out and destroys it. The closing
        // starts at once, as a task of its own, so the screen goes whether or not the caller awaits
        // the returned task, which ends when the screen has gone.
        public CTask Close()
        {
            ulong id;
            IntPtr node = CloseTask(out id);
            return new CTask(new RoutineBase(node, id));
        }

        // Asks the server's platform version list whether a newer resource version is now forced.
        public CTask<bool> CheckRemoteUpdate()
        {
            ulong id;
            IntPtr node = CheckRemoteUpdateTask(out id);
            return new CTask<bool>(new RoutineBase(node, id));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetResVersion();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr CloseTask(out ulong id);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern IntPtr CheckRemoteUpdateTask(out ulong id);
    }

    public enum EPlatformType
    {
        AccountPwd = 1,
        OWN_GP = 101,
        OWN_IOS = 102,
    }

    // The shell's settings that script code reads; the values are the shell's own.
    public static class AppSetting
    {
        public const string HotFixName = "HotFix_Tarvik";

        // The chosen resource server's base URL, ending in "/".
        public static extern string HTTPServerURL
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Null when the shell has none.
        public static extern string HTTPLoginURL
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // The bundle platform name ("Android").
        public static extern string PlatformName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static EPlatformType PlatformType
        {
            get { return (EPlatformType)GetPlatformType(); }
        }

        public static extern bool IsRelease
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetPlatformType();
    }
}
