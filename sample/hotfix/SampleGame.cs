// The sample game's screen: it closes the update screen, shows a main panel loaded from a bundle
// with a localized title, the resource version, how often the game has been started and the
// monsters of the configuration table, and wires six buttons: one opens a popup with a scale
// animation, one fetches a small JSON document from the game server, one switches the language,
// one shows a reward advert through the host's SDK, one quits, and one enters the level
// (SampleLevel.cs).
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
            EventListener.Get(Child("AdvertButton")).onClick = data => Start(WatchAdvert());
            EventListener.Get(Child("QuitButton")).onClick = data => Application.Quit();
            EventListener.Get(Child("LevelButton")).onClick = data => Start(SampleLevel.Enter(panel));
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

        // How long an advert may take to load before the game gives up on it, in seconds.
        const float AdvertLoadSeconds = 5;
        const string AdvertReward = "gold_100";

        // Loads an advert when none is ready, then shows it; its reward (or its failure) comes back
        // from the host through ILRMainCall.OnRewarded or OnVideoRewardFail.
        static async CTask WatchAdvert()
        {
            Text reward = Label("Reward");
            if (!SDKMgr.IsRewardLoaded())
            {
                reward.Value = "Loading an advert...";
                SDKMgr.LoadRewardAd();
                float giveUpAt = Engine.Time.RealTime + AdvertLoadSeconds;
                await RoutineBase.WaitUntil(() => SDKMgr.IsRewardLoaded() || Engine.Time.RealTime > giveUpAt);
            }
            if (SDKMgr.IsRewardLoaded())
            {
                reward.Value = "Watching an advert...";
                SDKMgr.ShowRewardAd(AdvertReward);
            }
            else
            {
                reward.Value = "No advert to show";
            }
        }

        // The host's answer to an advert: the reward it earned, or none.
        public static void ShowAdvertResult(string rewardId, bool earned)
        {
            if (panel) Label("Reward").Value = earned ? "Reward: " + rewardId : "No reward for " + rewardId;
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
