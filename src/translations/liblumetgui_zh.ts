<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Korvan::Gui::ColorModeWidget</name>
    <message>
        <source>Display only two colors for positive and negative populations.</source>
        <translation>阳性和阴性群体仅显示两种颜色。</translation>
    </message>
    <message>
        <source>Display a simplify four-color modes.</source>
        <translation>显示简化的四色模式。</translation>
    </message>
    <message>
        <source>Display eight-color mode, identifying double and triple-positive droplets.</source>
        <translation>显示八色模式，区分双阳性和三阳性微滴。</translation>
    </message>
    <message>
        <source>Select a population to reveal its included droplets into the dotplots.</source>
        <translation>选择一个群体以在散点图中显示其包含的微滴。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CommentWidget</name>
    <message>
        <source>Comment</source>
        <translation>备注</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentNameWidget</name>
    <message>
        <source>Compensation is applied</source>
        <translation>已应用补偿</translation>
    </message>
    <message>
        <source>The experiment has been signed.</source>
        <translation>实验已签名。</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::MissingFilesWidget</name>
    <message>
        <source>Select a file to replace %1</source>
        <translation>选择用于替换 %1 的文件</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::AuditTrailViewer</name>
    <message>
        <source>Audit trail viewer</source>
        <translation>审计追踪查看器</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::ContrastAdjustmentButtons</name>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Adjusts the chamber image contrast automatically</source>
        <translation>自动调整腔室图像对比度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Restores the original chamber image</source>
        <translation>恢复原始腔室图像</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast Adjustment</source>
        <translation>对比度调整</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::EulaPopup</name>
    <message>
        <source>&lt;h3&gt;End user licence agreement&lt;/h3&gt;&lt;p&gt;This software is licensed, not sold. By installing or using it you accept the terms below.&lt;/p&gt;&lt;p&gt;&lt;b&gt;1. Licence.&lt;/b&gt; You may install and use the software on the computers of your laboratory for the analysis of experiments read on the instruments it supports.&lt;/p&gt;&lt;p&gt;&lt;b&gt;2. Restrictions.&lt;/b&gt; You may not rent, lend or redistribute the software, nor remove its notices.&lt;/p&gt;&lt;p&gt;&lt;b&gt;3. Third-party components.&lt;/b&gt; The software includes libraries under their own licences; their notices are listed on the about page.&lt;/p&gt;&lt;p&gt;&lt;b&gt;4. No warranty.&lt;/b&gt; The software is provided as is, for research use only, without warranty of any kind.&lt;/p&gt;&lt;p&gt;&lt;b&gt;5. Contact.&lt;/b&gt; Questions about this agreement: legal@example.invalid.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;最终用户许可协议&lt;/h3&gt;&lt;p&gt;本软件仅授予许可，不予出售。安装或使用本软件即表示您接受以下条款。&lt;/p&gt;&lt;p&gt;&lt;b&gt;1. 许可。&lt;/b&gt;您可以在本实验室的计算机上安装和使用本软件，用于分析在其支持的仪器上读取的实验。&lt;/p&gt;&lt;p&gt;&lt;b&gt;2. 限制。&lt;/b&gt;您不得出租、出借或再分发本软件，也不得移除其声明。&lt;/p&gt;&lt;p&gt;&lt;b&gt;3. 第三方组件。&lt;/b&gt;本软件包含受其各自许可约束的库；其声明列于“关于”页面。&lt;/p&gt;&lt;p&gt;&lt;b&gt;4. 免责声明。&lt;/b&gt;本软件按原样提供，仅供科研使用，不提供任何形式的担保。&lt;/p&gt;&lt;p&gt;&lt;b&gt;5. 联系方式。&lt;/b&gt;有关本协议的问题：legal@example.invalid。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>End User License Agreement</source>
        <translation>最终用户许可协议</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::FileSelector</name>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::HelpInfoWidget</name>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Release Date: </source>
        <translation>发布日期：</translation>
    </message>
    <message>
        <source>&lt;style&gt;a:link {color: %1; }&lt;/style&gt;&amp;copy; 2026 Example Laboratory Instruments. All rights reserved. The names and logos shown are trademarks of their owners.&lt;br&gt;For Research Use Only.&lt;br&gt;&lt;a href=&quot;EULA&quot;&gt;EULA&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid&quot;&gt;www.example.invalid&lt;/a&gt;&lt;br&gt;For technical support questions and product information, please contact us at:&lt;br&gt;&lt;a href=&quot;mailto:support@example.invalid&quot;&gt;support@example.invalid&lt;/a&gt; - +00 0 00 00 00 00&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;User Manual&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;Instrument Manual&lt;/a&gt;</source>
        <translation>&lt;style&gt;a:link {color: %1; }&lt;/style&gt;&amp;copy; 2026 Example Laboratory Instruments。保留所有权利。所示名称和标志均为其所有者的商标。&lt;br&gt;仅供科研使用。&lt;br&gt;&lt;a href=&quot;EULA&quot;&gt;最终用户许可协议&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid&quot;&gt;www.example.invalid&lt;/a&gt;&lt;br&gt;如有技术支持问题或需要产品信息，请联系我们：&lt;br&gt;&lt;a href=&quot;mailto:support@example.invalid&quot;&gt;support@example.invalid&lt;/a&gt; - +00 0 00 00 00 00&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;用户手册&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;仪器手册&lt;/a&gt;</translation>
    </message>
    <message>
        <source>The notices of the third-party libraries are not available in this build.</source>
        <translation>此版本不包含第三方库的声明。</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::ImageLabel</name>
    <message>
        <source>%1 RFU</source>
        <translation>%1 RFU</translation>
    </message>
    <message>
        <source> without custom contrast.</source>
        <translation>（无自定义对比度）。</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::LoginButton</name>
    <message>
        <source>User information</source>
        <translation>用户信息</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>用户名</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>全名</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>角色</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::LoginPopup</name>
    <message>
        <source>Login</source>
        <translation>登录名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Login is mandatory</source>
        <translation>必须登录</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Please fill username and password field to log in</source>
        <translation>请填写用户名和密码以登录</translation>
    </message>
    <message>
        <source>Login failed</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>Waiting for the data service...</source>
        <translation>正在等待数据服务...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::PopUpWidget</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Please load an experiment to use this feature.</source>
        <translation>请先加载实验再使用此功能。</translation>
    </message>
</context>
<context>
    <name>Korvan::LumetGui::Tarnwell::ColorEditor</name>
    <message>
        <source>Select Color</source>
        <comment>color picker popup title</comment>
        <translation>选择颜色</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Unknown error</source>
        <translation>未知错误</translation>
    </message>
</context>
</TS>
