<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Korvan::Gui::ColorModeWidget</name>
    <message>
        <source>Display only two colors for positive and negative populations.</source>
        <translation>Display only two colors for positive and negative populations.</translation>
    </message>
    <message>
        <source>Display a simplify four-color modes.</source>
        <translation>Display a simplify four-color modes.</translation>
    </message>
    <message>
        <source>Display eight-color mode, identifying double and triple-positive droplets.</source>
        <translation>Display eight-color mode, identifying double and triple-positive droplets.</translation>
    </message>
    <message>
        <source>Select a population to reveal its included droplets into the dotplots.</source>
        <translation>Select a population to reveal its included droplets into the dotplots.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::CommentWidget</name>
    <message>
        <source>Comment</source>
        <translation>Comment</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::ExperimentNameWidget</name>
    <message>
        <source>Compensation is applied</source>
        <translation>Compensation is applied</translation>
    </message>
    <message>
        <source>The experiment has been signed.</source>
        <translation>The experiment has been signed.</translation>
    </message>
</context>
<context>
    <name>Korvan::Gui::MissingFilesWidget</name>
    <message>
        <source>Select a file to replace %1</source>
        <translation>Select a file to replace %1</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::AuditTrailViewer</name>
    <message>
        <source>Audit trail viewer</source>
        <translation>Audit trail viewer</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::ContrastAdjustmentButtons</name>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Adjusts the chamber image contrast automatically</source>
        <translation>Adjusts the chamber image contrast automatically</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Restores the original chamber image</source>
        <translation>Restores the original chamber image</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast Adjustment</source>
        <translation>Contrast Adjustment</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::EulaPopup</name>
    <message>
        <source>&lt;h3&gt;End user licence agreement&lt;/h3&gt;&lt;p&gt;This software is licensed, not sold. By installing or using it you accept the terms below.&lt;/p&gt;&lt;p&gt;&lt;b&gt;1. Licence.&lt;/b&gt; You may install and use the software on the computers of your laboratory for the analysis of experiments read on the instruments it supports.&lt;/p&gt;&lt;p&gt;&lt;b&gt;2. Restrictions.&lt;/b&gt; You may not rent, lend or redistribute the software, nor remove its notices.&lt;/p&gt;&lt;p&gt;&lt;b&gt;3. Third-party components.&lt;/b&gt; The software includes libraries under their own licences; their notices are listed on the about page.&lt;/p&gt;&lt;p&gt;&lt;b&gt;4. No warranty.&lt;/b&gt; The software is provided as is, for research use only, without warranty of any kind.&lt;/p&gt;&lt;p&gt;&lt;b&gt;5. Contact.&lt;/b&gt; Questions about this agreement: legal@example.invalid.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;End user licence agreement&lt;/h3&gt;&lt;p&gt;This software is licensed, not sold. By installing or using it you accept the terms below.&lt;/p&gt;&lt;p&gt;&lt;b&gt;1. Licence.&lt;/b&gt; You may install and use the software on the computers of your laboratory for the analysis of experiments read on the instruments it supports.&lt;/p&gt;&lt;p&gt;&lt;b&gt;2. Restrictions.&lt;/b&gt; You may not rent, lend or redistribute the software, nor remove its notices.&lt;/p&gt;&lt;p&gt;&lt;b&gt;3. Third-party components.&lt;/b&gt; The software includes libraries under their own licences; their notices are listed on the about page.&lt;/p&gt;&lt;p&gt;&lt;b&gt;4. No warranty.&lt;/b&gt; The software is provided as is, for research use only, without warranty of any kind.&lt;/p&gt;&lt;p&gt;&lt;b&gt;5. Contact.&lt;/b&gt; Questions about this agreement: legal@example.invalid.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>End User License Agreement</source>
        <translation>End User License Agreement</translation>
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
        <translation>Version: </translation>
    </message>
    <message>
        <source>Release Date: </source>
        <translation>Release Date: </translation>
    </message>
    <message>
        <source>&lt;style&gt;a:link {color: %1; }&lt;/style&gt;&amp;copy; 2026 Example Laboratory Instruments. All rights reserved. The names and logos shown are trademarks of their owners.&lt;br&gt;For Research Use Only.&lt;br&gt;&lt;a href=&quot;EULA&quot;&gt;EULA&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid&quot;&gt;www.example.invalid&lt;/a&gt;&lt;br&gt;For technical support questions and product information, please contact us at:&lt;br&gt;&lt;a href=&quot;mailto:support@example.invalid&quot;&gt;support@example.invalid&lt;/a&gt; - +00 0 00 00 00 00&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;User Manual&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;Instrument Manual&lt;/a&gt;</source>
        <translation>&lt;style&gt;a:link {color: %1; }&lt;/style&gt;&amp;copy; 2026 Example Laboratory Instruments. All rights reserved. The names and logos shown are trademarks of their owners.&lt;br&gt;For Research Use Only.&lt;br&gt;&lt;a href=&quot;EULA&quot;&gt;EULA&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid&quot;&gt;www.example.invalid&lt;/a&gt;&lt;br&gt;For technical support questions and product information, please contact us at:&lt;br&gt;&lt;a href=&quot;mailto:support@example.invalid&quot;&gt;support@example.invalid&lt;/a&gt; - +00 0 00 00 00 00&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;User Manual&lt;/a&gt;&lt;br&gt;&lt;a href=&quot;https://www.example.invalid/manuals&quot;&gt;Instrument Manual&lt;/a&gt;</translation>
    </message>
    <message>
        <source>The notices of the third-party libraries are not available in this build.</source>
        <translation>The notices of the third-party libraries are not available in this build.</translation>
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
        <translation> without custom contrast.</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::LoginButton</name>
    <message>
        <source>User information</source>
        <translation>User information</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Full name</source>
        <translation>Full name</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Role</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::LoginPopup</name>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Login is mandatory</source>
        <translation>Login is mandatory</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>Log in</translation>
    </message>
    <message>
        <source>Please fill username and password field to log in</source>
        <translation>Please fill username and password field to log in</translation>
    </message>
    <message>
        <source>Login failed</source>
        <translation>Login failed</translation>
    </message>
    <message>
        <source>Waiting for the data service...</source>
        <translation>Waiting for the data service...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Korvan::LibLumetGui::PopUpWidget</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Please load an experiment to use this feature.</source>
        <translation>Please load an experiment to use this feature.</translation>
    </message>
</context>
<context>
    <name>Korvan::LumetGui::Tarnwell::ColorEditor</name>
    <message>
        <source>Select Color</source>
        <comment>color picker popup title</comment>
        <translation>Select Color</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
</context>
</TS>
