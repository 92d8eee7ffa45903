// The sample game's screen: it closes the update screen, shows a main panel loaded from a bundle
// with the resource version and how often the game has been started, and wires three buttons:
// one opens a popup with a scale animation, one fetches a small JSON document from the game
// server, one quits.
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
            Mgr.VersionCheck.Close();
            panel = await Mgr.UI.LoadUI("UI/MainPanel", "UIMain");
            int runs = CountRun();
            Label("Title").Value = "Tarvik 示例 · Sample";
            Label("Version").Value = "Resource version " + Mgr.VersionCheck.ResVersion;
            Label("Runs").Value = "Started " + runs + (runs == 1 ? " time" : " times");
            EventListener.Get(Child("PopupButton")).onClick = data => Start(OpenPopup());
            EventListener.Get(Child("NewsButton")).onClick = data => Start(FetchNews());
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
            if (popup) return;
            popup = await Mgr.UI.LoadUI("UI/Popup", "UIPopup");
            Transform panelOfPopup = popup.Transform.Find("Panel");
            panelOfPopup.LocalScale = new Vector3(0.2f, 0.2f, 1);
            Tweens.Scale(panelOfPopup, 1f, 0.25f).SetEase(Ease.OutBack);
            EventListener.Get(panelOfPopup.Find("CloseButton").SceneObject).onClick = data => ClosePopup();
        }

        static void ClosePopup()
        {
            Engine.Object.Destroy(popup);
            Veltra.CLog.Sys("HotFix_Tarvik: popup closed");
        }

        class News
        {
            public int id;
            public string headline;
            public string[] tags;
        }

        static async CTask FetchNews()
        {
            Text news = Label("News");
            news.Value = "Fetching news...";
            WebRequest request = WebRequest.Get(AppSetting.HTTPServerURL + "news.json");
            await request.Send();
            if (!string.IsNullOrEmpty(request.Error))
            {
                news.Value = "No news: " + request.Error;
                return;
            }
            News answer = JsonMapper.ToObject<News>(request.Text);
            news.Value = "News: " + answer.headline;
        }
    }
}
