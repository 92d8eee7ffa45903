// The sample game's screen: it closes the update screen, shows a main panel loaded from a bundle
// with a localized title, the resource version, how often the game has been started and the
// monsters of the configuration table, and wires four buttons: one opens a popup with a scale
// animation, one fetches a small JSON document from the game server, one switches the language,
// one quits.
using Engine;
using Veltra;
using Veltra.Tasks;

namespace HotFix_Tarvik
{
    public static class SampleGame
    {
        // Stored settings key of the start counter; it survives restarts.
        public const string RunsKey = "sample.runs";

        static SceneObject panel;
        static SceneObject popup;

        public static async CTask Run()
        {
            // Closing takes the screen's own time; the panel loads meanwhile.
            _ = Mgr.VersionCheck.Close();
            // The texts first: the panel's localized labels ask for theirs before its first frame.
            await SampleTexts.Load();
            panel = await Mgr.UI.LoadUI("MainPanel", "UIMain");
            int runs = CountRun();
            Label("Version").Value = "Resource version " + Mgr.VersionCheck.ResVersion;
            Label("Runs").Value = "Started " + runs + (runs == 1 ? " time" : " times");
            ShowMonsters();
            EventListener.Get(Child("PopupButton")).onClick = data => Start(OpenPopup());
            EventListener.Get(Child("NewsButton")).onClick = data => Start(FetchNews());
            EventListener.Get(Child("LanguageButton")).onClick = data => SwitchLanguage();
            EventListener.Get(Child("QuitButton")).onClick = data => Application.Quit();
            Veltra.CLog.Sys("HotFix_Tarvik: main panel shown");
        }

        static int CountRun()
        {
            int runs = StoredSettings.GetInt(RunsKey, 0) + 1;
            StoredSettings.SetInt(RunsKey, runs);
            StoredSettings.Save();
            return runs;
        }

        static void ShowMonsters()
        {
            var names = new System.Collections.Generic.List<string>();
            foreach (MonsterRow monster in SampleTexts.Monsters) names.Add(SampleTexts.Get(monster.name.key));
            Label("Monsters").Value = "Monsters: " + string.Join(", ", names);
        }

        // The title is a localized label and follows by itself; the monster line is the game's own.
        static void SwitchLanguage()
        {
            SampleTexts.NextLanguage();
            ShowMonsters();
        }

        static void Start(CTask task)
        {
            Mgr.Task.Manager.Run(task);
        }

        static SceneObject Child(string path)
        {
            return panel.Transform.Find(path).SceneObject;
        }

        static Text Label(string path)
        {
            return Child(path).GetComponent<Text>();
        }

        // One popup at a time: it grows from a small scale into place and closes on its button.
        static async CTask OpenPopup()
        {
            if (!popup)
            {
                popup = await Mgr.UI.LoadUI("Popup", "UIPopup");
                Transform panelOfPopup = popup.Transform.Find("Panel");
                panelOfPopup.LocalScale = new Vector3(0.2f, 0.2f, 1);
                Tweens.Scale(panelOfPopup, 1f, 0.25f).SetEase(Ease.OutBack);
                EventListener.Get(panelOfPopup.Find("CloseButton").SceneObject).onClick = data => ClosePopup();
            }
        }

        static void ClosePopup()
        {
            Engine.Object.Destroy(popup);
            Veltra.CLog.Sys("HotFix_Tarvik: popup closed");
        }

        // Filled by the JSON mapper, which the compiler cannot see.
#pragma warning disable 0649
        class News
        {
            public int id;
            public string headline;
            public string[] tags;
        }
#pragma warning restore 0649

        static async CTask FetchNews()
        {
            Text news = Label("News");
            news.Value = "Fetching news...";
            WebRequest request = WebRequest.Get(AppSetting.HTTPServerURL + "news.json");
            await request.Send();
            if (request.HasError)
                news.Value = "No news: " + request.Error;
            else
                news.Value = "News: " + JsonMapper.ToObject<News>(request.Text).headline;
        }
    }
}
