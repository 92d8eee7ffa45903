// The engine's frame time, the application and its stored settings as scripts see them.
using System.Runtime.CompilerServices;

namespace Engine
{
    // Frame time as the player advances it. Every value belongs to the current frame.
    public static class Time
    {
        // Seconds of game time in this frame: the real time it took times TimeScale.
        public static float DeltaTime { get { return GetDeltaTime(); } }
        // Real seconds this frame took, whatever the time scale.
        public static float UnscaledDeltaTime { get { return GetUnscaledDeltaTime(); } }
        // Scaled game time since start-up, in seconds.
        public static float GameTime { get { return (float)GetGameTime(); } }
        // Real time since start-up, in seconds.
        public static float RealTime { get { return (float)GetRealTime(); } }
        // 1 runs the game at real speed, 0 stops game time (and what follows it); negative counts as 0.
        public static float TimeScale
        {
            get { return GetTimeScale(); }
            set { SetTimeScale(value); }
        }
        // Frames begun since start-up.
        public static long FrameCount { get { return GetFrameCount(); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetDeltaTime();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetUnscaledDeltaTime();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern double GetGameTime();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern double GetRealTime();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetTimeScale();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetTimeScale(float scale);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long GetFrameCount();
    }

    public enum PlatformKind { Android, IOS, MacOS, Windows, Web, Linux }

    public enum SystemLanguage { ChineseSimplified, ChineseTraditional, English, Japanese, Korean, Unknown }

    public enum NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork }

    // The running application: its package, the platform it presents itself as, its folders, and
    // leaving it.
    public static class Application
    {
        // From the package's app.json.
        public static string Version { get { return GetText(TextVersion); } }
        public static string Identifier { get { return GetText(TextIdentifier); } }
        public static string ProductName { get { return GetText(TextProductName); } }
        // Folders, without a trailing separator: persistent storage that survives updates, the
        // package's streaming assets, and the package itself.
        public static string PersistentDataPath { get { return GetText(TextPersistentDataPath); } }
        public static string StreamingAssetsPath { get { return GetText(TextStreamingAssetsPath); } }
        public static string PackagePath { get { return GetText(TextPackagePath); } }

        // The desktop player presents itself as an Android device.
        public static PlatformKind Platform { get { return (PlatformKind)GetPlatform(); } }
        public static bool IsEditor { get { return GetIsEditor(); } }
        public static SystemLanguage SystemLanguage { get { return (Engine.SystemLanguage)GetSystemLanguage(); } }
        public static NetworkReachability InternetReachability { get { return (NetworkReachability)GetInternetReachability(); } }

        // Ends the application at the end of this frame: every component hears of it, the stored
        // settings are saved, and the player exits with status 0.
        public static void Quit() { QuitAtFrameEnd(); }

        // On the desktop the URL is logged, not opened.
        public static void OpenURL(string url) { OpenUrl(url); }

        const int TextVersion = 0;
        const int TextIdentifier = 1;
        const int TextProductName = 2;
        const int TextPersistentDataPath = 3;
        const int TextStreamingAssetsPath = 4;
        const int TextPackagePath = 5;

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetText(int which);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetPlatform();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetIsEditor();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetSystemLanguage();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetInternetReachability();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void QuitAtFrameEnd();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void OpenUrl(string url);
    }

    // Small values that outlive the application, by key: integers, floats and strings. They are
    // saved at the end of every frame that changed them and when the application quits; Save
    // writes them at once.
    public static class StoredSettings
    {
        // The stored value, or `fallback` when the key is missing or holds another kind of value.
        public static int GetInt(string key, int fallback = 0) { return GetIntOf(Key(key), fallback); }
        public static float GetFloat(string key, float fallback = 0) { return GetFloatOf(Key(key), fallback); }
        public static string GetString(string key, string fallback = "") { return GetStringOf(Key(key), fallback ?? ""); }
        public static void SetInt(string key, int value) { SetIntOf(Key(key), value); }
        public static void SetFloat(string key, float value) { SetFloatOf(Key(key), value); }
        public static void SetString(string key, string value) { SetStringOf(Key(key), value ?? ""); }
        public static bool HasKey(string key) { return HasKeyOf(Key(key)); }
        public static void DeleteKey(string key) { DeleteKeyOf(Key(key)); }
        public static void DeleteAll() { DeleteEvery(); }
        public static void Save() { SaveNow(); }

        static string Key(string key)
        {
            if (key == null) throw new System.ArgumentNullException("key");
            return key;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetIntOf(string key, int fallback);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetFloatOf(string key, float fallback);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetStringOf(string key, string fallback);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetIntOf(string key, int value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetFloatOf(string key, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetStringOf(string key, string value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool HasKeyOf(string key);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DeleteKeyOf(string key);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void DeleteEvery();
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SaveNow();
    }
}
